(program [5:1]
  body: (read [2:1] name: "x")
  body: (write [4:1]
    value: (id [4:7] "x")))
