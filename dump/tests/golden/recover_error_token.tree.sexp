(program [3:1]
  body: (assign [2:1] name: "x"
    value: (integer [2:6] 3)))
