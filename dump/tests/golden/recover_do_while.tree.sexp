(program [3:1]
  body: (while [2:1]
    body: (assign [2:4] name: "x"
      value: (integer [2:9] 1))
    body: (assign [2:18] name: "x"
      value: (MISSING))
    condition: (MISSING)))
