(program [2:1-4:8]
  body: (read [2:1-2:7] name: "x")
  body: (write [4:1-4:8]
    value: (id [4:7-4:8] "x")))
