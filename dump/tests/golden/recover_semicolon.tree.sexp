(program [2:1-2:15]
  body: (read [2:1-2:7] name: "x")
  body: (write [2:8-2:15]
    value: (id [2:14-2:15] "x")))
