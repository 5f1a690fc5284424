(program [1:1-5:1]
  body: (assign [1:15-1:23] name: "nested"
    value: (MISSING))
  body: (repeat [2:1-5:1]
    body: (assign [3:3-3:9] name: "x"
      value: (integer [3:8-3:9] 1))
    condition: (MISSING)))
