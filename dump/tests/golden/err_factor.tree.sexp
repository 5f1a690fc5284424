(program [4:1]
  body: (assign [2:1] name: "x"
    value: (op [2:8] "+"
      left: (integer [2:6] 1)
      right: (MISSING)))
  body: (write [3:1]
    value: (MISSING)))
