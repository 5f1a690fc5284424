(program [2:1-7:24]
  body: (write [2:1-2:16]
    value: (op [2:7-2:16] "+"
      left: (integer [2:7-2:8] 1)
      right: (op [2:11-2:16] "*"
        left: (integer [2:11-2:12] 2)
        right: (integer [2:15-2:16] 3))))
  body: (write [3:1-3:18]
    value: (op [3:7-3:18] "*"
      left: (op [3:8-3:13] "+"
        left: (integer [3:8-3:9] 1)
        right: (integer [3:12-3:13] 2))
      right: (integer [3:17-3:18] 3)))
  body: (write [4:1-4:16]
    value: (op [4:7-4:16] "-"
      left: (op [4:7-4:12] "-"
        left: (id [4:7-4:8] "a")
        right: (id [4:11-4:12] "b"))
      right: (id [4:15-4:16] "c")))
  body: (write [5:1-5:18]
    value: (op [5:7-5:18] "*"
      left: (id [5:7-5:8] "a")
      right: (op [5:12-5:17] "+"
        left: (id [5:12-5:13] "b")
        right: (id [5:16-5:17] "c"))))
  body: (write [6:1-6:16]
    value: (op [6:7-6:16] "*"
      left: (op [6:7-6:12] "/"
        left: (id [6:7-6:8] "a")
        right: (id [6:11-6:12] "b"))
      right: (id [6:15-6:16] "c")))
  body: (write [7:1-7:24]
    value: (op [7:7-7:24] "-"
      left: (op [7:7-7:12] "+"
        left: (id [7:7-7:8] "a")
        right: (id [7:11-7:12] "b"))
      right: (op [7:15-7:24] "/"
        left: (op [7:15-7:20] "*"
          left: (id [7:15-7:16] "c")
          right: (id [7:19-7:20] "d"))
        right: (id [7:23-7:24] "e")))))
