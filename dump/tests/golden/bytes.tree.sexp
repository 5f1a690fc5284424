(program [8:1]
  body: (write [2:1]
    value: (string [2:7] "'café €'"))
  body: (write [3:1]
    value: (string [3:7] "'�� not UTF-8 �'"))
  body: (write [4:1]
    value: (string [4:7] "'tab\x09here \x01 \"q\" \\ back'"))
  body: (assign [5:1] name: "x"
    value: (MISSING))
  body: (assign [5:3] name: "y"
    value: (integer [5:8] 1))
  body: (write [6:1]
    value: (string [6:7] "'a"))
  body: (write [7:1]
    value: (integer [7:7] 2)))
