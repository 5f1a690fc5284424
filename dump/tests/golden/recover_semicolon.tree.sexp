(program [3:1]
  body: (read [2:1] name: "x")
  body: (write [2:8]
    value: (id [2:14] "x")))
