(program [3:1]
  body: (if [2:1]
    condition: (id [2:4] "x")
    then: (write [2:11]
      value: (id [2:17] "x"))))
