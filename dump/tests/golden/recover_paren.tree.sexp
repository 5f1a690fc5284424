(program [3:1]
  body: (if [2:1]
    condition: (id [2:5] "x")
    then: (write [2:12]
      value: (id [2:18] "x"))))
