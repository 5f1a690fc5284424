(program [2:1-2:23]
  body: (if [2:1-2:23]
    condition: (id [2:4-2:5] "x")
    then: (write [2:11-2:18]
      value: (id [2:17-2:18] "x"))))
