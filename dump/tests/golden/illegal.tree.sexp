(program [19:1]
  body: (write [2:1]
    value: (MISSING))
  body: (write [3:1]
    value: (MISSING))
  body: (write [4:1]
    value: (MISSING))
  body: (write [5:1]
    value: (MISSING))
  body: (write [6:1]
    value: (MISSING))
  body: (write [7:1]
    value: (MISSING))
  body: (write [8:1]
    value: (MISSING))
  body: (write [9:1]
    value: (MISSING))
  body: (write [10:1]
    value: (MISSING))
  body: (write [11:1]
    value: (MISSING))
  body: (write [12:1]
    value: (string [12:7] "'a"))
  body: (write [13:1]
    value: (MISSING))
  body: (write [14:1]
    value: (MISSING))
  body: (write [15:1]
    value: (MISSING))
  body: (assign [16:1] name: "x"
    value: (op [16:5] "="
      left: (MISSING)
      right: (integer [16:7] 1)))
  body: (write [17:1]
    value: (string [17:7] "'y�z'"))
  body: (write [18:1]
    value: (integer [18:7] 1)))
