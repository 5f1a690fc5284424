(program [2:1-2:23]
  body: (read [2:1-2:7] name: "x")
  body: (assign [2:13-2:15] name: "y"
    value: (MISSING))
  body: (write [2:16-2:23]
    value: (id [2:22-2:23] "y")))
