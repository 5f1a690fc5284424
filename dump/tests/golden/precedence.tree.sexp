(program [8:1]
  body: (write [2:1]
    value: (op [2:9] "+"
      left: (integer [2:7] 1)
      right: (op [2:13] "*"
        left: (integer [2:11] 2)
        right: (integer [2:15] 3))))
  body: (write [3:1]
    value: (op [3:15] "*"
      left: (op [3:10] "+"
        left: (integer [3:8] 1)
        right: (integer [3:12] 2))
      right: (integer [3:17] 3)))
  body: (write [4:1]
    value: (op [4:13] "-"
      left: (op [4:9] "-"
        left: (id [4:7] "a")
        right: (id [4:11] "b"))
      right: (id [4:15] "c")))
  body: (write [5:1]
    value: (op [5:9] "*"
      left: (id [5:7] "a")
      right: (op [5:14] "+"
        left: (id [5:12] "b")
        right: (id [5:16] "c"))))
  body: (write [6:1]
    value: (op [6:13] "*"
      left: (op [6:9] "/"
        left: (id [6:7] "a")
        right: (id [6:11] "b"))
      right: (id [6:15] "c")))
  body: (write [7:1]
    value: (op [7:13] "-"
      left: (op [7:9] "+"
        left: (id [7:7] "a")
        right: (id [7:11] "b"))
      right: (op [7:21] "/"
        left: (op [7:17] "*"
          left: (id [7:15] "c")
          right: (id [7:19] "d"))
        right: (id [7:23] "e")))))
