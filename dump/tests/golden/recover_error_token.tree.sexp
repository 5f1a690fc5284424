(program [2:1-2:11]
  body: (assign [2:1-2:7] name: "x"
    value: (integer [2:6-2:7] 3)))
