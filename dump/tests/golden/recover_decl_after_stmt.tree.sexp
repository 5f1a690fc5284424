(program [3:1]
  body: (read [2:1] name: "x")
  body: (assign [2:13] name: "y"
    value: (MISSING))
  body: (write [2:16]
    value: (id [2:22] "y")))
