(program [2:1-7:8]
  body: (write [2:1-2:18]
    value: (string [2:7-2:18] "'café €'"))
  body: (write [3:1-3:23]
    value: (string [3:7-3:23] "'�� not UTF-8 �'"))
  body: (write [4:1-4:30]
    value: (string [4:7-4:30] "'tab\x09here \x01 \"q\" \\ back'"))
  body: (assign [5:1-5:3] name: "x"
    value: (MISSING))
  body: (assign [5:3-5:9] name: "y"
    value: (integer [5:8-5:9] 1))
  body: (write [6:1-6:12]
    value: (string [6:7-6:12] "'a"))
  body: (write [7:1-7:8]
    value: (integer [7:7-7:8] 2)))
