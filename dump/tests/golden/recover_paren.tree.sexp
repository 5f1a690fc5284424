(program [2:1-2:23]
  body: (if [2:1-2:23]
    condition: (id [2:5-2:6] "x")
    then: (write [2:12-2:19]
      value: (id [2:18-2:19] "x"))))
