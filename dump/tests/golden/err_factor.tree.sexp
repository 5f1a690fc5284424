(program [2:1-3:8]
  body: (assign [2:1-2:11] name: "x"
    value: (op [2:6-2:11] "+"
      left: (integer [2:6-2:7] 1)
      right: (MISSING)))
  body: (write [3:1-3:8]
    value: (MISSING)))
