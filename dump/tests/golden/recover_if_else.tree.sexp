(program [3:1]
  body: (if [2:1]
    condition: (id [2:4] "x")
    then: (assign [2:16] name: "y"
      value: (integer [2:21] 1))))
