(program [2:1-2:13]
  body: (if [2:1-2:13]
    condition: (id [2:4-2:5] "x")
    then: (write [2:6-2:13]
      value: (id [2:12-2:13] "x"))))
