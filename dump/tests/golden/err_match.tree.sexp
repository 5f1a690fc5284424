(program [3:1]
  body: (if [2:1]
    condition: (id [2:4] "x")
    then: (write [2:6]
      value: (id [2:12] "x"))))
