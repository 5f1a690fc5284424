(program [9:1]
  body: (write [2:1]
    value: (string [2:7] "'it'"))
  body: (write [3:1]
    value: (string [3:7] "'{ not a comment }'"))
  body: (write [4:1]
    value: (string [4:7] "''"))
  body: (write [5:1]
    value: (string [5:7] "'a string literal of more than forty cha"))
  body: (write [6:1]
    value: (MISSING))
  body: (write [8:1]
    value: (string [8:7] "'after'")))
