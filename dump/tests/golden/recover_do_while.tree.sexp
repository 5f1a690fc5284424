(program [2:1-2:23]
  body: (while [2:1-2:23]
    body: (assign [2:4-2:10] name: "x"
      value: (integer [2:9-2:10] 1))
    body: (assign [2:18-2:21] name: "x"
      value: (MISSING))
    condition: (MISSING)))
