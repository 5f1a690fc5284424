(program [2:1-18:8]
  body: (write [2:1-2:8]
    value: (MISSING))
  body: (write [3:1-3:8]
    value: (MISSING))
  body: (write [4:1-4:8]
    value: (MISSING))
  body: (write [5:1-5:8]
    value: (MISSING))
  body: (write [6:1-6:8]
    value: (MISSING))
  body: (write [7:1-7:8]
    value: (MISSING))
  body: (write [8:1-8:8]
    value: (MISSING))
  body: (write [9:1-9:8]
    value: (MISSING))
  body: (write [10:1-10:8]
    value: (MISSING))
  body: (write [11:1-11:8]
    value: (MISSING))
  body: (write [12:1-12:12]
    value: (string [12:7-12:12] "'a"))
  body: (write [13:1-13:8]
    value: (MISSING))
  body: (write [14:1-14:8]
    value: (MISSING))
  body: (write [15:1-15:8]
    value: (MISSING))
  body: (assign [16:1-16:8] name: "x"
    value: (op [16:3-16:8] "="
      left: (MISSING)
      right: (integer [16:7-16:8] 1)))
  body: (write [17:1-17:12]
    value: (string [17:7-17:12] "'y�z'"))
  body: (write [18:1-18:8]
    value: (integer [18:7-18:8] 1)))
