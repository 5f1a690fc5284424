(program [2:1-2:26]
  body: (if [2:1-2:26]
    condition: (id [2:4-2:5] "x")
    then: (assign [2:16-2:22] name: "y"
      value: (integer [2:21-2:22] 1))))
