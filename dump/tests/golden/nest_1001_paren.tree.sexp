(program [2:1-3:1007]
  body: (read [2:1-2:7] name: "x")
  body: (write [3:1-3:1007]
    value: (MISSING)))
