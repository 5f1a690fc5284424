(program [2:1-8:14]
  body: (write [2:1-2:11]
    value: (string [2:7-2:11] "'it'"))
  body: (write [3:1-3:26]
    value: (string [3:7-3:26] "'{ not a comment }'"))
  body: (write [4:1-4:9]
    value: (string [4:7-4:9] "''"))
  body: (write [5:1-5:60]
    value: (string [5:7-5:60] "'a string literal of more than forty cha"))
  body: (write [6:1-6:14]
    value: (MISSING))
  body: (write [8:1-8:14]
    value: (string [8:7-8:14] "'after'")))
