(program [3:1007]
  body: (read [2:1] name: "x")
  body: (write [3:1]
    value: (MISSING)))
