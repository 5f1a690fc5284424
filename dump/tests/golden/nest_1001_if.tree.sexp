(program [102:1]
  body: (while [2:1]
    body: (if [2:4]
      condition: (id [2:7] "x")
      then: (repeat [2:14]
        body: (while [2:21]
          body: (if [2:24]
            condition: (id [2:27] "x")
            then: (repeat [2:34]
              body: (while [2:41]
                body: (if [2:44]
                  condition: (id [2:47] "x")
                  then: (repeat [2:54]
                    body: (while [2:61]
                      body: (if [3:1]
                        condition: (id [3:4] "x")
                        then: (repeat [3:11]
                          body: (while [3:18]
                            body: (if [3:21]
                              condition: (id [3:24] "x")
                              then: (repeat [3:31]
                                body: (while [3:38]
                                  body: (if [3:41]
                                    condition: (id [3:44] "x")
                                    then: (repeat [3:51]
                                      body: (while [3:58]
                                        body: (if [3:61]
                                          condition: (id [3:64] "x")
                                          then: (repeat [4:1]
                                            body: (while [4:8]
                                              body: (if [4:11]
                                                condition: (id [4:14] "x")
                                                then: (repeat [4:21]
                                                  body: (while [4:28]
                                                    body: (if [4:31]
                                                      condition: (id [4:34] "x")
                                                      then: (repeat [4:41]
                                                        body: (while [4:48]
                                                          body: (if [4:51]
                                                            condition: (id [4:54] "x")
                                                            then: (repeat [4:61]
                                                              body: (while [5:1]
                                                                body: (if [5:4]
                                                                  condition: (id [5:7] "x")
                                                                  then: (repeat [5:14]
                                                                    body: (while [5:21]
                                                                      body: (if [5:24]
                                                                        condition: (id [5:27] "x")
                                                                        then: (repeat [5:34]
                                                                          body: (while [5:41]
                                                                            body: (if [5:44]
                                                                              condition: (id [5:47] "x")
                                                                              then: (repeat [5:54]
                                                                                body: (while [5:61]
                                                                                  body: (if [6:1]
                                                                                    condition: (id [6:4] "x")
                                                                                    then: (repeat [6:11]
                                                                                      body: (while [6:18]
                                                                                        body: (if [6:21]
                                                                                          condition: (id [6:24] "x")
                                                                                          then: (repeat [6:31]
                                                                                            body: (while [6:38]
                                                                                              body: (if [6:41]
                                                                                                condition: (id [6:44] "x")
                                                                                                then: (repeat [6:51]
                                                                                                  body: (while [6:58]
                                                                                                    body: (if [6:61]
                                                                                                      condition: (id [6:64] "x")
                                                                                                      then: (repeat [7:1]
                                                                                                        body: (while [7:8]
                                                                                                          body: (if [7:11]
                                                                                                            condition: (id [7:14] "x")
                                                                                                            then: (repeat [7:21]
                                                                                                              body: (while [7:28]
                                                                                                                body: (if [7:31]
                                                                                                                  condition: (id [7:34] "x")
                                                                                                                  then: (repeat [7:41]
                                                                                                                    body: (while [7:48]
                                                                                                                      body: (if [7:51]
                                                                                                                        condition: (id [7:54] "x")
                                                                                                                        then: (repeat [7:61]
                                                                                                                          body: (while [8:1]
                                                                                                                            body: (if [8:4]
                                                                                                                              condition: (id [8:7] "x")
                                                                                                                              then: (repeat [8:14]
                                                                                                                                body: (while [8:21]
                                                                                                                                body: (if [8:24]
                                                                                                                                condition: (id [8:27] "x")
                                                                                                                                then: (repeat [8:34]
                                                                                                                                body: (while [8:41]
                                                                                                                                body: (if [8:44]
                                                                                                                                condition: (id [8:47] "x")
                                                                                                                                then: (repeat [8:54]
                                                                                                                                body: (while [8:61]
                                                                                                                                body: (if [9:1]
                                                                                                                                condition: (id [9:4] "x")
                                                                                                                                then: (repeat [9:11]
                                                                                                                                body: (while [9:18]
                                                                                                                                body: (if [9:21]
                                                                                                                                condition: (id [9:24] "x")
                                                                                                                                then: (repeat [9:31]
                                                                                                                                body: (while [9:38]
                                                                                                                                body: (if [9:41]
                                                                                                                                condition: (id [9:44] "x")
                                                                                                                                then: (repeat [9:51]
                                                                                                                                body: (while [9:58]
                                                                                                                                body: (if [9:61]
                                                                                                                                condition: (id [9:64] "x")
                                                                                                                                then: (repeat [10:1]
                                                                                                                                body: (while [10:8]
                                                                                                                                body: (if [10:11]
                                                                                                                                condition: (id [10:14] "x")
                                                                                                                                then: (repeat [10:21]
                                                                                                                                body: (while [10:28]
                                                                                                                                body: (if [10:31]
                                                                                                                                condition: (id [10:34] "x")
                                                                                                                                then: (repeat [10:41]
                                                                                                                                body: (while [10:48]
                                                                                                                                body: (if [10:51]
                                                                                                                                condition: (id [10:54] "x")
                                                                                                                                then: (repeat [10:61]
                                                                                                                                body: (while [11:1]
                                                                                                                                body: (if [11:4]
                                                                                                                                condition: (id [11:7] "x")
                                                                                                                                then: (repeat [11:14]
                                                                                                                                body: (while [11:21]
                                                                                                                                body: (if [11:24]
                                                                                                                                condition: (id [11:27] "x")
                                                                                                                                then: (repeat [11:34]
                                                                                                                                body: (while [11:41]
                                                                                                                                body: (if [11:44]
                                                                                                                                condition: (id [11:47] "x")
                                                                                                                                then: (repeat [11:54]
                                                                                                                                body: (while [11:61]
                                                                                                                                body: (if [12:1]
                                                                                                                                condition: (id [12:4] "x")
                                                                                                                                then: (repeat [12:11]
                                                                                                                                body: (while [12:18]
                                                                                                                                body: (if [12:21]
                                                                                                                                condition: (id [12:24] "x")
                                                                                                                                then: (repeat [12:31]
                                                                                                                                body: (while [12:38]
                                                                                                                                body: (if [12:41]
                                                                                                                                condition: (id [12:44] "x")
                                                                                                                                then: (repeat [12:51]
                                                                                                                                body: (while [12:58]
                                                                                                                                body: (if [12:61]
                                                                                                                                condition: (id [12:64] "x")
                                                                                                                                then: (repeat [13:1]
                                                                                                                                body: (while [13:8]
                                                                                                                                body: (if [13:11]
                                                                                                                                condition: (id [13:14] "x")
                                                                                                                                then: (repeat [13:21]
                                                                                                                                body: (while [13:28]
                                                                                                                                body: (if [13:31]
                                                                                                                                condition: (id [13:34] "x")
                                                                                                                                then: (repeat [13:41]
                                                                                                                                body: (while [13:48]
                                                                                                                                body: (if [13:51]
                                                                                                                                condition: (id [13:54] "x")
                                                                                                                                then: (repeat [13:61]
                                                                                                                                body: (while [14:1]
                                                                                                                                body: (if [14:4]
                                                                                                                                condition: (id [14:7] "x")
                                                                                                                                then: (repeat [14:14]
                                                                                                                                body: (while [14:21]
                                                                                                                                body: (if [14:24]
                                                                                                                                condition: (id [14:27] "x")
                                                                                                                                then: (repeat [14:34]
                                                                                                                                body: (while [14:41]
                                                                                                                                body: (if [14:44]
                                                                                                                                condition: (id [14:47] "x")
                                                                                                                                then: (repeat [14:54]
                                                                                                                                body: (while [14:61]
                                                                                                                                body: (if [15:1]
                                                                                                                                condition: (id [15:4] "x")
                                                                                                                                then: (repeat [15:11]
                                                                                                                                body: (while [15:18]
                                                                                                                                body: (if [15:21]
                                                                                                                                condition: (id [15:24] "x")
                                                                                                                                then: (repeat [15:31]
                                                                                                                                body: (while [15:38]
                                                                                                                                body: (if [15:41]
                                                                                                                                condition: (id [15:44] "x")
                                                                                                                                then: (repeat [15:51]
                                                                                                                                body: (while [15:58]
                                                                                                                                body: (if [15:61]
                                                                                                                                condition: (id [15:64] "x")
                                                                                                                                then: (repeat [16:1]
                                                                                                                                body: (while [16:8]
                                                                                                                                body: (if [16:11]
                                                                                                                                condition: (id [16:14] "x")
                                                                                                                                then: (repeat [16:21]
                                                                                                                                body: (while [16:28]
                                                                                                                                body: (if [16:31]
                                                                                                                                condition: (id [16:34] "x")
                                                                                                                                then: (repeat [16:41]
                                                                                                                                body: (while [16:48]
                                                                                                                                body: (if [16:51]
                                                                                                                                condition: (id [16:54] "x")
                                                                                                                                then: (repeat [16:61]
                                                                                                                                body: (while [17:1]
                                                                                                                                body: (if [17:4]
                                                                                                                                condition: (id [17:7] "x")
                                                                                                                                then: (repeat [17:14]
                                                                                                                                body: (while [17:21]
                                                                                                                                body: (if [17:24]
                                                                                                                                condition: (id [17:27] "x")
                                                                                                                                then: (repeat [17:34]
                                                                                                                                body: (while [17:41]
                                                                                                                                body: (if [17:44]
                                                                                                                                condition: (id [17:47] "x")
                                                                                                                                then: (repeat [17:54]
                                                                                                                                body: (while [17:61]
                                                                                                                                body: (if [18:1]
                                                                                                                                condition: (id [18:4] "x")
                                                                                                                                then: (repeat [18:11]
                                                                                                                                body: (while [18:18]
                                                                                                                                body: (if [18:21]
                                                                                                                                condition: (id [18:24] "x")
                                                                                                                                then: (repeat [18:31]
                                                                                                                                body: (while [18:38]
                                                                                                                                body: (if [18:41]
                                                                                                                                condition: (id [18:44] "x")
                                                                                                                                then: (repeat [18:51]
                                                                                                                                body: (while [18:58]
                                                                                                                                body: (if [18:61]
                                                                                                                                condition: (id [18:64] "x")
                                                                                                                                then: (repeat [19:1]
                                                                                                                                body: (while [19:8]
                                                                                                                                body: (if [19:11]
                                                                                                                                condition: (id [19:14] "x")
                                                                                                                                then: (repeat [19:21]
                                                                                                                                body: (while [19:28]
                                                                                                                                body: (if [19:31]
                                                                                                                                condition: (id [19:34] "x")
                                                                                                                                then: (repeat [19:41]
                                                                                                                                body: (while [19:48]
                                                                                                                                body: (if [19:51]
                                                                                                                                condition: (id [19:54] "x")
                                                                                                                                then: (repeat [19:61]
                                                                                                                                body: (while [20:1]
                                                                                                                                body: (if [20:4]
                                                                                                                                condition: (id [20:7] "x")
                                                                                                                                then: (repeat [20:14]
                                                                                                                                body: (while [20:21]
                                                                                                                                body: (if [20:24]
                                                                                                                                condition: (id [20:27] "x")
                                                                                                                                then: (repeat [20:34]
                                                                                                                                body: (while [20:41]
                                                                                                                                body: (if [20:44]
                                                                                                                                condition: (id [20:47] "x")
                                                                                                                                then: (repeat [20:54]
                                                                                                                                body: (while [20:61]
                                                                                                                                body: (if [21:1]
                                                                                                                                condition: (id [21:4] "x")
                                                                                                                                then: (repeat [21:11]
                                                                                                                                body: (while [21:18]
                                                                                                                                body: (if [21:21]
                                                                                                                                condition: (id [21:24] "x")
                                                                                                                                then: (repeat [21:31]
                                                                                                                                body: (while [21:38]
                                                                                                                                body: (if [21:41]
                                                                                                                                condition: (id [21:44] "x")
                                                                                                                                then: (repeat [21:51]
                                                                                                                                body: (while [21:58]
                                                                                                                                body: (if [21:61]
                                                                                                                                condition: (id [21:64] "x")
                                                                                                                                then: (repeat [22:1]
                                                                                                                                body: (while [22:8]
                                                                                                                                body: (if [22:11]
                                                                                                                                condition: (id [22:14] "x")
                                                                                                                                then: (repeat [22:21]
                                                                                                                                body: (while [22:28]
                                                                                                                                body: (if [22:31]
                                                                                                                                condition: (id [22:34] "x")
                                                                                                                                then: (repeat [22:41]
                                                                                                                                body: (while [22:48]
                                                                                                                                body: (if [22:51]
                                                                                                                                condition: (id [22:54] "x")
                                                                                                                                then: (repeat [22:61]
                                                                                                                                body: (while [23:1]
                                                                                                                                body: (if [23:4]
                                                                                                                                condition: (id [23:7] "x")
                                                                                                                                then: (repeat [23:14]
                                                                                                                                body: (while [23:21]
                                                                                                                                body: (if [23:24]
                                                                                                                                condition: (id [23:27] "x")
                                                                                                                                then: (repeat [23:34]
                                                                                                                                body: (while [23:41]
                                                                                                                                body: (if [23:44]
                                                                                                                                condition: (id [23:47] "x")
                                                                                                                                then: (repeat [23:54]
                                                                                                                                body: (while [23:61]
                                                                                                                                body: (if [24:1]
                                                                                                                                condition: (id [24:4] "x")
                                                                                                                                then: (repeat [24:11]
                                                                                                                                body: (while [24:18]
                                                                                                                                body: (if [24:21]
                                                                                                                                condition: (id [24:24] "x")
                                                                                                                                then: (repeat [24:31]
                                                                                                                                body: (while [24:38]
                                                                                                                                body: (if [24:41]
                                                                                                                                condition: (id [24:44] "x")
                                                                                                                                then: (repeat [24:51]
                                                                                                                                body: (while [24:58]
                                                                                                                                body: (if [24:61]
                                                                                                                                condition: (id [24:64] "x")
                                                                                                                                then: (repeat [25:1]
                                                                                                                                body: (while [25:8]
                                                                                                                                body: (if [25:11]
                                                                                                                                condition: (id [25:14] "x")
                                                                                                                                then: (repeat [25:21]
                                                                                                                                body: (while [25:28]
                                                                                                                                body: (if [25:31]
                                                                                                                                condition: (id [25:34] "x")
                                                                                                                                then: (repeat [25:41]
                                                                                                                                body: (while [25:48]
                                                                                                                                body: (if [25:51]
                                                                                                                                condition: (id [25:54] "x")
                                                                                                                                then: (repeat [25:61]
                                                                                                                                body: (while [26:1]
                                                                                                                                body: (if [26:4]
                                                                                                                                condition: (id [26:7] "x")
                                                                                                                                then: (repeat [26:14]
                                                                                                                                body: (while [26:21]
                                                                                                                                body: (if [26:24]
                                                                                                                                condition: (id [26:27] "x")
                                                                                                                                then: (repeat [26:34]
                                                                                                                                body: (while [26:41]
                                                                                                                                body: (if [26:44]
                                                                                                                                condition: (id [26:47] "x")
                                                                                                                                then: (repeat [26:54]
                                                                                                                                body: (while [26:61]
                                                                                                                                body: (if [27:1]
                                                                                                                                condition: (id [27:4] "x")
                                                                                                                                then: (repeat [27:11]
                                                                                                                                body: (while [27:18]
                                                                                                                                body: (if [27:21]
                                                                                                                                condition: (id [27:24] "x")
                                                                                                                                then: (repeat [27:31]
                                                                                                                                body: (while [27:38]
                                                                                                                                body: (if [27:41]
                                                                                                                                condition: (id [27:44] "x")
                                                                                                                                then: (repeat [27:51]
                                                                                                                                body: (while [27:58]
                                                                                                                                body: (if [27:61]
                                                                                                                                condition: (id [27:64] "x")
                                                                                                                                then: (repeat [28:1]
                                                                                                                                body: (while [28:8]
                                                                                                                                body: (if [28:11]
                                                                                                                                condition: (id [28:14] "x")
                                                                                                                                then: (repeat [28:21]
                                                                                                                                body: (while [28:28]
                                                                                                                                body: (if [28:31]
                                                                                                                                condition: (id [28:34] "x")
                                                                                                                                then: (repeat [28:41]
                                                                                                                                body: (while [28:48]
                                                                                                                                body: (if [28:51]
                                                                                                                                condition: (id [28:54] "x")
                                                                                                                                then: (repeat [28:61]
                                                                                                                                body: (while [29:1]
                                                                                                                                body: (if [29:4]
                                                                                                                                condition: (id [29:7] "x")
                                                                                                                                then: (repeat [29:14]
                                                                                                                                body: (while [29:21]
                                                                                                                                body: (if [29:24]
                                                                                                                                condition: (id [29:27] "x")
                                                                                                                                then: (repeat [29:34]
                                                                                                                                body: (while [29:41]
                                                                                                                                body: (if [29:44]
                                                                                                                                condition: (id [29:47] "x")
                                                                                                                                then: (repeat [29:54]
                                                                                                                                body: (while [29:61]
                                                                                                                                body: (if [30:1]
                                                                                                                                condition: (id [30:4] "x")
                                                                                                                                then: (repeat [30:11]
                                                                                                                                body: (while [30:18]
                                                                                                                                body: (if [30:21]
                                                                                                                                condition: (id [30:24] "x")
                                                                                                                                then: (repeat [30:31]
                                                                                                                                body: (while [30:38]
                                                                                                                                body: (if [30:41]
                                                                                                                                condition: (id [30:44] "x")
                                                                                                                                then: (repeat [30:51]
                                                                                                                                body: (while [30:58]
                                                                                                                                body: (if [30:61]
                                                                                                                                condition: (id [30:64] "x")
                                                                                                                                then: (repeat [31:1]
                                                                                                                                body: (while [31:8]
                                                                                                                                body: (if [31:11]
                                                                                                                                condition: (id [31:14] "x")
                                                                                                                                then: (repeat [31:21]
                                                                                                                                body: (while [31:28]
                                                                                                                                body: (if [31:31]
                                                                                                                                condition: (id [31:34] "x")
                                                                                                                                then: (repeat [31:41]
                                                                                                                                body: (while [31:48]
                                                                                                                                body: (if [31:51]
                                                                                                                                condition: (id [31:54] "x")
                                                                                                                                then: (repeat [31:61]
                                                                                                                                body: (while [32:1]
                                                                                                                                body: (if [32:4]
                                                                                                                                condition: (id [32:7] "x")
                                                                                                                                then: (repeat [32:14]
                                                                                                                                body: (while [32:21]
                                                                                                                                body: (if [32:24]
                                                                                                                                condition: (id [32:27] "x")
                                                                                                                                then: (repeat [32:34]
                                                                                                                                body: (while [32:41]
                                                                                                                                body: (if [32:44]
                                                                                                                                condition: (id [32:47] "x")
                                                                                                                                then: (repeat [32:54]
                                                                                                                                body: (while [32:61]
                                                                                                                                body: (if [33:1]
                                                                                                                                condition: (id [33:4] "x")
                                                                                                                                then: (repeat [33:11]
                                                                                                                                body: (while [33:18]
                                                                                                                                body: (if [33:21]
                                                                                                                                condition: (id [33:24] "x")
                                                                                                                                then: (repeat [33:31]
                                                                                                                                body: (while [33:38]
                                                                                                                                body: (if [33:41]
                                                                                                                                condition: (id [33:44] "x")
                                                                                                                                then: (repeat [33:51]
                                                                                                                                body: (while [33:58]
                                                                                                                                body: (if [33:61]
                                                                                                                                condition: (id [33:64] "x")
                                                                                                                                then: (repeat [34:1]
                                                                                                                                body: (while [34:8]
                                                                                                                                body: (if [34:11]
                                                                                                                                condition: (id [34:14] "x")
                                                                                                                                then: (repeat [34:21]
                                                                                                                                body: (while [34:28]
                                                                                                                                body: (if [34:31]
                                                                                                                                condition: (id [34:34] "x")
                                                                                                                                then: (repeat [34:41]
                                                                                                                                body: (while [34:48]
                                                                                                                                body: (if [34:51]
                                                                                                                                condition: (id [34:54] "x")
                                                                                                                                then: (repeat [34:61]
                                                                                                                                body: (while [35:1]
                                                                                                                                body: (if [35:4]
                                                                                                                                condition: (id [35:7] "x")
                                                                                                                                then: (repeat [35:14]
                                                                                                                                body: (while [35:21]
                                                                                                                                body: (if [35:24]
                                                                                                                                condition: (id [35:27] "x")
                                                                                                                                then: (repeat [35:34]
                                                                                                                                body: (while [35:41]
                                                                                                                                body: (if [35:44]
                                                                                                                                condition: (id [35:47] "x")
                                                                                                                                then: (repeat [35:54]
                                                                                                                                body: (while [35:61]
                                                                                                                                body: (if [36:1]
                                                                                                                                condition: (id [36:4] "x")
                                                                                                                                then: (repeat [36:11]
                                                                                                                                body: (while [36:18]
                                                                                                                                body: (if [36:21]
                                                                                                                                condition: (id [36:24] "x")
                                                                                                                                then: (repeat [36:31]
                                                                                                                                body: (while [36:38]
                                                                                                                                body: (if [36:41]
                                                                                                                                condition: (id [36:44] "x")
                                                                                                                                then: (repeat [36:51]
                                                                                                                                body: (while [36:58]
                                                                                                                                body: (if [36:61]
                                                                                                                                condition: (id [36:64] "x")
                                                                                                                                then: (repeat [37:1]
                                                                                                                                body: (while [37:8]
                                                                                                                                body: (if [37:11]
                                                                                                                                condition: (id [37:14] "x")
                                                                                                                                then: (repeat [37:21]
                                                                                                                                body: (while [37:28]
                                                                                                                                body: (if [37:31]
                                                                                                                                condition: (id [37:34] "x")
                                                                                                                                then: (repeat [37:41]
                                                                                                                                body: (while [37:48]
                                                                                                                                body: (if [37:51]
                                                                                                                                condition: (id [37:54] "x")
                                                                                                                                then: (repeat [37:61]
                                                                                                                                body: (while [38:1]
                                                                                                                                body: (if [38:4]
                                                                                                                                condition: (id [38:7] "x")
                                                                                                                                then: (repeat [38:14]
                                                                                                                                body: (while [38:21]
                                                                                                                                body: (if [38:24]
                                                                                                                                condition: (id [38:27] "x")
                                                                                                                                then: (repeat [38:34]
                                                                                                                                body: (while [38:41]
                                                                                                                                body: (if [38:44]
                                                                                                                                condition: (id [38:47] "x")
                                                                                                                                then: (repeat [38:54]
                                                                                                                                body: (while [38:61]
                                                                                                                                body: (if [39:1]
                                                                                                                                condition: (id [39:4] "x")
                                                                                                                                then: (repeat [39:11]
                                                                                                                                body: (while [39:18]
                                                                                                                                body: (if [39:21]
                                                                                                                                condition: (id [39:24] "x")
                                                                                                                                then: (repeat [39:31]
                                                                                                                                body: (while [39:38]
                                                                                                                                body: (if [39:41]
                                                                                                                                condition: (id [39:44] "x")
                                                                                                                                then: (repeat [39:51]
                                                                                                                                body: (while [39:58]
                                                                                                                                body: (if [39:61]
                                                                                                                                condition: (id [39:64] "x")
                                                                                                                                then: (repeat [40:1]
                                                                                                                                body: (while [40:8]
                                                                                                                                body: (if [40:11]
                                                                                                                                condition: (id [40:14] "x")
                                                                                                                                then: (repeat [40:21]
                                                                                                                                body: (while [40:28]
                                                                                                                                body: (if [40:31]
                                                                                                                                condition: (id [40:34] "x")
                                                                                                                                then: (repeat [40:41]
                                                                                                                                body: (while [40:48]
                                                                                                                                body: (if [40:51]
                                                                                                                                condition: (id [40:54] "x")
                                                                                                                                then: (repeat [40:61]
                                                                                                                                body: (while [41:1]
                                                                                                                                body: (if [41:4]
                                                                                                                                condition: (id [41:7] "x")
                                                                                                                                then: (repeat [41:14]
                                                                                                                                body: (while [41:21]
                                                                                                                                body: (if [41:24]
                                                                                                                                condition: (id [41:27] "x")
                                                                                                                                then: (repeat [41:34]
                                                                                                                                body: (while [41:41]
                                                                                                                                body: (if [41:44]
                                                                                                                                condition: (id [41:47] "x")
                                                                                                                                then: (repeat [41:54]
                                                                                                                                body: (while [41:61]
                                                                                                                                body: (if [42:1]
                                                                                                                                condition: (id [42:4] "x")
                                                                                                                                then: (repeat [42:11]
                                                                                                                                body: (while [42:18]
                                                                                                                                body: (if [42:21]
                                                                                                                                condition: (id [42:24] "x")
                                                                                                                                then: (repeat [42:31]
                                                                                                                                body: (while [42:38]
                                                                                                                                body: (if [42:41]
                                                                                                                                condition: (id [42:44] "x")
                                                                                                                                then: (repeat [42:51]
                                                                                                                                body: (while [42:58]
                                                                                                                                body: (if [42:61]
                                                                                                                                condition: (id [42:64] "x")
                                                                                                                                then: (repeat [43:1]
                                                                                                                                body: (while [43:8]
                                                                                                                                body: (if [43:11]
                                                                                                                                condition: (id [43:14] "x")
                                                                                                                                then: (repeat [43:21]
                                                                                                                                body: (while [43:28]
                                                                                                                                body: (if [43:31]
                                                                                                                                condition: (id [43:34] "x")
                                                                                                                                then: (repeat [43:41]
                                                                                                                                body: (while [43:48]
                                                                                                                                body: (if [43:51]
                                                                                                                                condition: (id [43:54] "x")
                                                                                                                                then: (repeat [43:61]
                                                                                                                                body: (while [44:1]
                                                                                                                                body: (if [44:4]
                                                                                                                                condition: (id [44:7] "x")
                                                                                                                                then: (repeat [44:14]
                                                                                                                                body: (while [44:21]
                                                                                                                                body: (if [44:24]
                                                                                                                                condition: (id [44:27] "x")
                                                                                                                                then: (repeat [44:34]
                                                                                                                                body: (while [44:41]
                                                                                                                                body: (if [44:44]
                                                                                                                                condition: (id [44:47] "x")
                                                                                                                                then: (repeat [44:54]
                                                                                                                                body: (while [44:61]
                                                                                                                                body: (if [45:1]
                                                                                                                                condition: (id [45:4] "x")
                                                                                                                                then: (repeat [45:11]
                                                                                                                                body: (while [45:18]
                                                                                                                                body: (if [45:21]
                                                                                                                                condition: (id [45:24] "x")
                                                                                                                                then: (repeat [45:31]
                                                                                                                                body: (while [45:38]
                                                                                                                                body: (if [45:41]
                                                                                                                                condition: (id [45:44] "x")
                                                                                                                                then: (repeat [45:51]
                                                                                                                                body: (while [45:58]
                                                                                                                                body: (if [45:61]
                                                                                                                                condition: (id [45:64] "x")
                                                                                                                                then: (repeat [46:1]
                                                                                                                                body: (while [46:8]
                                                                                                                                body: (if [46:11]
                                                                                                                                condition: (id [46:14] "x")
                                                                                                                                then: (repeat [46:21]
                                                                                                                                body: (while [46:28]
                                                                                                                                body: (if [46:31]
                                                                                                                                condition: (id [46:34] "x")
                                                                                                                                then: (repeat [46:41]
                                                                                                                                body: (while [46:48]
                                                                                                                                body: (if [46:51]
                                                                                                                                condition: (id [46:54] "x")
                                                                                                                                then: (repeat [46:61]
                                                                                                                                body: (while [47:1]
                                                                                                                                body: (if [47:4]
                                                                                                                                condition: (id [47:7] "x")
                                                                                                                                then: (repeat [47:14]
                                                                                                                                body: (while [47:21]
                                                                                                                                body: (if [47:24]
                                                                                                                                condition: (id [47:27] "x")
                                                                                                                                then: (repeat [47:34]
                                                                                                                                body: (while [47:41]
                                                                                                                                body: (if [47:44]
                                                                                                                                condition: (id [47:47] "x")
                                                                                                                                then: (repeat [47:54]
                                                                                                                                body: (while [47:61]
                                                                                                                                body: (if [48:1]
                                                                                                                                condition: (id [48:4] "x")
                                                                                                                                then: (repeat [48:11]
                                                                                                                                body: (while [48:18]
                                                                                                                                body: (if [48:21]
                                                                                                                                condition: (id [48:24] "x")
                                                                                                                                then: (repeat [48:31]
                                                                                                                                body: (while [48:38]
                                                                                                                                body: (if [48:41]
                                                                                                                                condition: (id [48:44] "x")
                                                                                                                                then: (repeat [48:51]
                                                                                                                                body: (while [48:58]
                                                                                                                                body: (if [48:61]
                                                                                                                                condition: (id [48:64] "x")
                                                                                                                                then: (repeat [49:1]
                                                                                                                                body: (while [49:8]
                                                                                                                                body: (if [49:11]
                                                                                                                                condition: (id [49:14] "x")
                                                                                                                                then: (repeat [49:21]
                                                                                                                                body: (while [49:28]
                                                                                                                                body: (if [49:31]
                                                                                                                                condition: (id [49:34] "x")
                                                                                                                                then: (repeat [49:41]
                                                                                                                                body: (while [49:48]
                                                                                                                                body: (if [49:51]
                                                                                                                                condition: (id [49:54] "x")
                                                                                                                                then: (repeat [49:61]
                                                                                                                                body: (while [50:1]
                                                                                                                                body: (if [50:4]
                                                                                                                                condition: (id [50:7] "x")
                                                                                                                                then: (repeat [50:14]
                                                                                                                                body: (while [50:21]
                                                                                                                                body: (if [50:24]
                                                                                                                                condition: (id [50:27] "x")
                                                                                                                                then: (repeat [50:34]
                                                                                                                                body: (while [50:41]
                                                                                                                                body: (if [50:44]
                                                                                                                                condition: (id [50:47] "x")
                                                                                                                                then: (repeat [50:54]
                                                                                                                                body: (while [50:61]
                                                                                                                                body: (if [51:1]
                                                                                                                                condition: (id [51:4] "x")
                                                                                                                                then: (repeat [51:11]
                                                                                                                                body: (while [51:18]
                                                                                                                                body: (if [51:21]
                                                                                                                                condition: (id [51:24] "x")
                                                                                                                                then: (repeat [51:31]
                                                                                                                                body: (while [51:38]
                                                                                                                                body: (if [51:41]
                                                                                                                                condition: (id [51:44] "x")
                                                                                                                                then: (repeat [51:51]
                                                                                                                                body: (while [51:58]
                                                                                                                                body: (if [51:61]
                                                                                                                                condition: (id [51:64] "x")
                                                                                                                                then: (repeat [52:1]
                                                                                                                                body: (while [52:8]
                                                                                                                                body: (if [52:11]
                                                                                                                                condition: (id [52:14] "x")
                                                                                                                                then: (repeat [52:21]
                                                                                                                                body: (while [52:28]
                                                                                                                                body: (if [52:31]
                                                                                                                                condition: (id [52:34] "x")
                                                                                                                                then: (repeat [52:41]
                                                                                                                                body: (while [52:48]
                                                                                                                                body: (if [52:51]
                                                                                                                                condition: (id [52:54] "x")
                                                                                                                                then: (repeat [52:61]
                                                                                                                                body: (while [53:1]
                                                                                                                                body: (if [53:4]
                                                                                                                                condition: (id [53:7] "x")
                                                                                                                                then: (repeat [53:14]
                                                                                                                                body: (while [53:21]
                                                                                                                                body: (if [53:24]
                                                                                                                                condition: (id [53:27] "x")
                                                                                                                                then: (repeat [53:34]
                                                                                                                                body: (while [53:41]
                                                                                                                                body: (if [53:44]
                                                                                                                                condition: (id [53:47] "x")
                                                                                                                                then: (repeat [53:54]
                                                                                                                                body: (while [53:61]
                                                                                                                                body: (if [54:1]
                                                                                                                                condition: (id [54:4] "x")
                                                                                                                                then: (repeat [54:11]
                                                                                                                                body: (while [54:18]
                                                                                                                                body: (if [54:21]
                                                                                                                                condition: (id [54:24] "x")
                                                                                                                                then: (repeat [54:31]
                                                                                                                                body: (while [54:38]
                                                                                                                                body: (if [54:41]
                                                                                                                                condition: (id [54:44] "x")
                                                                                                                                then: (repeat [54:51]
                                                                                                                                body: (while [54:58]
                                                                                                                                body: (if [54:61]
                                                                                                                                condition: (id [54:64] "x")
                                                                                                                                then: (repeat [55:1]
                                                                                                                                body: (while [55:8]
                                                                                                                                body: (if [55:11]
                                                                                                                                condition: (id [55:14] "x")
                                                                                                                                then: (repeat [55:21]
                                                                                                                                body: (while [55:28]
                                                                                                                                body: (if [55:31]
                                                                                                                                condition: (id [55:34] "x")
                                                                                                                                then: (repeat [55:41]
                                                                                                                                body: (while [55:48]
                                                                                                                                body: (if [55:51]
                                                                                                                                condition: (id [55:54] "x")
                                                                                                                                then: (repeat [55:61]
                                                                                                                                body: (while [56:1]
                                                                                                                                body: (if [56:4]
                                                                                                                                condition: (id [56:7] "x")
                                                                                                                                then: (repeat [56:14]
                                                                                                                                body: (while [56:21]
                                                                                                                                body: (if [56:24]
                                                                                                                                condition: (id [56:27] "x")
                                                                                                                                then: (repeat [56:34]
                                                                                                                                body: (while [56:41]
                                                                                                                                body: (if [56:44]
                                                                                                                                condition: (id [56:47] "x")
                                                                                                                                then: (repeat [56:54]
                                                                                                                                body: (while [56:61]
                                                                                                                                body: (if [57:1]
                                                                                                                                condition: (id [57:4] "x")
                                                                                                                                then: (repeat [57:11]
                                                                                                                                body: (while [57:18]
                                                                                                                                body: (if [57:21]
                                                                                                                                condition: (id [57:24] "x")
                                                                                                                                then: (repeat [57:31]
                                                                                                                                body: (while [57:38]
                                                                                                                                body: (if [57:41]
                                                                                                                                condition: (id [57:44] "x")
                                                                                                                                then: (repeat [57:51]
                                                                                                                                body: (while [57:58]
                                                                                                                                body: (if [57:61]
                                                                                                                                condition: (id [57:64] "x")
                                                                                                                                then: (repeat [58:1]
                                                                                                                                body: (while [58:8]
                                                                                                                                body: (if [58:11]
                                                                                                                                condition: (id [58:14] "x")
                                                                                                                                then: (repeat [58:21]
                                                                                                                                body: (while [58:28]
                                                                                                                                body: (if [58:31]
                                                                                                                                condition: (id [58:34] "x")
                                                                                                                                then: (repeat [58:41]
                                                                                                                                body: (while [58:48]
                                                                                                                                body: (if [58:51]
                                                                                                                                condition: (id [58:54] "x")
                                                                                                                                then: (repeat [58:61]
                                                                                                                                body: (while [59:1]
                                                                                                                                body: (if [59:4]
                                                                                                                                condition: (id [59:7] "x")
                                                                                                                                then: (repeat [59:14]
                                                                                                                                body: (while [59:21]
                                                                                                                                body: (if [59:24]
                                                                                                                                condition: (id [59:27] "x")
                                                                                                                                then: (repeat [59:34]
                                                                                                                                body: (while [59:41]
                                                                                                                                body: (if [59:44]
                                                                                                                                condition: (id [59:47] "x")
                                                                                                                                then: (repeat [59:54]
                                                                                                                                body: (while [59:61]
                                                                                                                                body: (if [60:1]
                                                                                                                                condition: (id [60:4] "x")
                                                                                                                                then: (repeat [60:11]
                                                                                                                                body: (while [60:18]
                                                                                                                                body: (if [60:21]
                                                                                                                                condition: (id [60:24] "x")
                                                                                                                                then: (repeat [60:31]
                                                                                                                                body: (while [60:38]
                                                                                                                                body: (if [60:41]
                                                                                                                                condition: (id [60:44] "x")
                                                                                                                                then: (repeat [60:51]
                                                                                                                                body: (while [60:58]
                                                                                                                                body: (if [60:61]
                                                                                                                                condition: (id [60:64] "x")
                                                                                                                                then: (repeat [61:1]
                                                                                                                                body: (while [61:8]
                                                                                                                                body: (if [61:11]
                                                                                                                                condition: (id [61:14] "x")
                                                                                                                                then: (repeat [61:21]
                                                                                                                                body: (while [61:28]
                                                                                                                                body: (if [61:31]
                                                                                                                                condition: (id [61:34] "x")
                                                                                                                                then: (repeat [61:41]
                                                                                                                                body: (while [61:48]
                                                                                                                                body: (if [61:51]
                                                                                                                                condition: (id [61:54] "x")
                                                                                                                                then: (repeat [61:61]
                                                                                                                                body: (while [62:1]
                                                                                                                                body: (if [62:4]
                                                                                                                                condition: (id [62:7] "x")
                                                                                                                                then: (repeat [62:14]
                                                                                                                                body: (while [62:21]
                                                                                                                                body: (if [62:24]
                                                                                                                                condition: (id [62:27] "x")
                                                                                                                                then: (repeat [62:34]
                                                                                                                                body: (while [62:41]
                                                                                                                                body: (if [62:44]
                                                                                                                                condition: (id [62:47] "x")
                                                                                                                                then: (repeat [62:54]
                                                                                                                                body: (while [62:61]
                                                                                                                                body: (if [63:1]
                                                                                                                                condition: (id [63:4] "x")
                                                                                                                                then: (repeat [63:11]
                                                                                                                                body: (while [63:18]
                                                                                                                                body: (if [63:21]
                                                                                                                                condition: (id [63:24] "x")
                                                                                                                                then: (repeat [63:31]
                                                                                                                                body: (while [63:38]
                                                                                                                                body: (if [63:41]
                                                                                                                                condition: (id [63:44] "x")
                                                                                                                                then: (repeat [63:51]
                                                                                                                                body: (while [63:58]
                                                                                                                                body: (if [63:61]
                                                                                                                                condition: (id [63:64] "x")
                                                                                                                                then: (repeat [64:1]
                                                                                                                                body: (while [64:8]
                                                                                                                                body: (if [64:11]
                                                                                                                                condition: (id [64:14] "x")
                                                                                                                                then: (repeat [64:21]
                                                                                                                                body: (while [64:28]
                                                                                                                                body: (if [64:31]
                                                                                                                                condition: (id [64:34] "x")
                                                                                                                                then: (repeat [64:41]
                                                                                                                                body: (while [64:48]
                                                                                                                                body: (if [64:51]
                                                                                                                                condition: (id [64:54] "x")
                                                                                                                                then: (repeat [64:61]
                                                                                                                                body: (while [65:1]
                                                                                                                                body: (if [65:4]
                                                                                                                                condition: (id [65:7] "x")
                                                                                                                                then: (repeat [65:14]
                                                                                                                                body: (while [65:21]
                                                                                                                                body: (if [65:24]
                                                                                                                                condition: (id [65:27] "x")
                                                                                                                                then: (repeat [65:34]
                                                                                                                                body: (while [65:41]
                                                                                                                                body: (if [65:44]
                                                                                                                                condition: (id [65:47] "x")
                                                                                                                                then: (repeat [65:54]
                                                                                                                                body: (while [65:61]
                                                                                                                                body: (if [66:1]
                                                                                                                                condition: (id [66:4] "x")
                                                                                                                                then: (repeat [66:11]
                                                                                                                                body: (while [66:18]
                                                                                                                                body: (if [66:21]
                                                                                                                                condition: (id [66:24] "x")
                                                                                                                                then: (repeat [66:31]
                                                                                                                                body: (while [66:38]
                                                                                                                                body: (if [66:41]
                                                                                                                                condition: (id [66:44] "x")
                                                                                                                                then: (repeat [66:51]
                                                                                                                                body: (while [66:58]
                                                                                                                                body: (if [66:61]
                                                                                                                                condition: (id [66:64] "x")
                                                                                                                                then: (repeat [67:1]
                                                                                                                                body: (while [67:8]
                                                                                                                                body: (if [67:11]
                                                                                                                                condition: (id [67:14] "x")
                                                                                                                                then: (repeat [67:21]
                                                                                                                                body: (while [67:28]
                                                                                                                                body: (if [67:31]
                                                                                                                                condition: (id [67:34] "x")
                                                                                                                                then: (repeat [67:41]
                                                                                                                                body: (while [67:48]
                                                                                                                                body: (if [67:51]
                                                                                                                                condition: (id [67:54] "x")
                                                                                                                                then: (repeat [67:61]
                                                                                                                                body: (while [68:1]
                                                                                                                                body: (if [68:4]
                                                                                                                                condition: (id [68:7] "x")
                                                                                                                                then: (repeat [68:14]
                                                                                                                                body: (while [68:21]
                                                                                                                                body: (if [68:24]
                                                                                                                                condition: (id [68:27] "x")
                                                                                                                                then: (repeat [68:34]
                                                                                                                                body: (while [68:41]
                                                                                                                                body: (if [68:44]
                                                                                                                                condition: (id [68:47] "x")
                                                                                                                                then: (repeat [68:54]
                                                                                                                                body: (while [68:61]
                                                                                                                                body: (if [69:1]
                                                                                                                                condition: (id [69:4] "x")
                                                                                                                                then: (repeat [69:11]
                                                                                                                                body: (while [69:18]
                                                                                                                                body: (if [69:21]
                                                                                                                                condition: (id [69:24] "x")
                                                                                                                                then: (repeat [69:31]
                                                                                                                                body: (while [69:38]
                                                                                                                                body: (if [69:41]
                                                                                                                                condition: (id [69:44] "x")
                                                                                                                                then: (repeat [69:51]
                                                                                                                                body: (while [69:58]
                                                                                                                                body: (if [69:61]
                                                                                                                                condition: (id [69:64] "x")
                                                                                                                                then: (repeat [70:1]
                                                                                                                                body: (while [70:8]
                                                                                                                                body: (if [70:11]
                                                                                                                                condition: (id [70:14] "x")
                                                                                                                                then: (repeat [70:21]
                                                                                                                                body: (while [70:28]
                                                                                                                                body: (if [70:31]
                                                                                                                                condition: (id [70:34] "x")
                                                                                                                                then: (repeat [70:41]
                                                                                                                                body: (while [70:48]
                                                                                                                                body: (if [70:51]
                                                                                                                                condition: (id [70:54] "x")
                                                                                                                                then: (repeat [70:61]
                                                                                                                                body: (while [71:1]
                                                                                                                                body: (if [71:4]
                                                                                                                                condition: (id [71:7] "x")
                                                                                                                                then: (repeat [71:14]
                                                                                                                                body: (while [71:21]
                                                                                                                                body: (if [71:24]
                                                                                                                                condition: (id [71:27] "x")
                                                                                                                                then: (repeat [71:34]
                                                                                                                                body: (while [71:41]
                                                                                                                                body: (if [71:44]
                                                                                                                                condition: (id [71:47] "x")
                                                                                                                                then: (repeat [71:54]
                                                                                                                                body: (while [71:61]
                                                                                                                                body: (if [72:1]
                                                                                                                                condition: (id [72:4] "x")
                                                                                                                                then: (repeat [72:11]
                                                                                                                                body: (while [72:18]
                                                                                                                                body: (if [72:21]
                                                                                                                                condition: (id [72:24] "x")
                                                                                                                                then: (repeat [72:31]
                                                                                                                                body: (while [72:38]
                                                                                                                                body: (if [72:41]
                                                                                                                                condition: (id [72:44] "x")
                                                                                                                                then: (repeat [72:51]
                                                                                                                                body: (while [72:58]
                                                                                                                                body: (if [72:61]
                                                                                                                                condition: (id [72:64] "x")
                                                                                                                                then: (repeat [73:1]
                                                                                                                                body: (while [73:8]
                                                                                                                                body: (if [73:11]
                                                                                                                                condition: (id [73:14] "x")
                                                                                                                                then: (repeat [73:21]
                                                                                                                                body: (while [73:28]
                                                                                                                                body: (if [73:31]
                                                                                                                                condition: (id [73:34] "x")
                                                                                                                                then: (repeat [73:41]
                                                                                                                                body: (while [73:48]
                                                                                                                                body: (if [73:51]
                                                                                                                                condition: (id [73:54] "x")
                                                                                                                                then: (repeat [73:61]
                                                                                                                                body: (while [74:1]
                                                                                                                                body: (if [74:4]
                                                                                                                                condition: (id [74:7] "x")
                                                                                                                                then: (repeat [74:14]
                                                                                                                                body: (while [74:21]
                                                                                                                                body: (if [74:24]
                                                                                                                                condition: (id [74:27] "x")
                                                                                                                                then: (repeat [74:34]
                                                                                                                                body: (while [74:41]
                                                                                                                                body: (if [74:44]
                                                                                                                                condition: (id [74:47] "x")
                                                                                                                                then: (repeat [74:54]
                                                                                                                                body: (while [74:61]
                                                                                                                                body: (if [75:1]
                                                                                                                                condition: (id [75:4] "x")
                                                                                                                                then: (repeat [75:11]
                                                                                                                                body: (while [75:18]
                                                                                                                                body: (if [75:21]
                                                                                                                                condition: (id [75:24] "x")
                                                                                                                                then: (repeat [75:31]
                                                                                                                                body: (while [75:38]
                                                                                                                                body: (if [75:41]
                                                                                                                                condition: (id [75:44] "x")
                                                                                                                                then: (repeat [75:51]
                                                                                                                                body: (while [75:58]
                                                                                                                                body: (if [75:61]
                                                                                                                                condition: (id [75:64] "x")
                                                                                                                                then: (repeat [76:1]
                                                                                                                                body: (while [76:8]
                                                                                                                                body: (if [76:11]
                                                                                                                                condition: (id [76:14] "x")
                                                                                                                                then: (repeat [76:21]
                                                                                                                                body: (while [76:28]
                                                                                                                                body: (if [76:31]
                                                                                                                                condition: (id [76:34] "x")
                                                                                                                                then: (repeat [76:41]
                                                                                                                                body: (while [76:48]
                                                                                                                                body: (if [76:51]
                                                                                                                                condition: (id [76:54] "x")
                                                                                                                                then: (repeat [76:61]
                                                                                                                                body: (while [77:1]
                                                                                                                                body: (if [77:4]
                                                                                                                                condition: (id [77:7] "x")
                                                                                                                                then: (repeat [77:14]
                                                                                                                                body: (while [77:21]
                                                                                                                                body: (if [77:24]
                                                                                                                                condition: (id [77:27] "x")
                                                                                                                                then: (repeat [77:34]
                                                                                                                                body: (while [77:41]
                                                                                                                                body: (if [77:44]
                                                                                                                                condition: (id [77:47] "x")
                                                                                                                                then: (repeat [77:54]
                                                                                                                                body: (while [77:61]
                                                                                                                                body: (if [78:1]
                                                                                                                                condition: (id [78:4] "x")
                                                                                                                                then: (repeat [78:11]
                                                                                                                                body: (while [78:18]
                                                                                                                                body: (if [78:21]
                                                                                                                                condition: (id [78:24] "x")
                                                                                                                                then: (repeat [78:31]
                                                                                                                                body: (while [78:38]
                                                                                                                                body: (if [78:41]
                                                                                                                                condition: (id [78:44] "x")
                                                                                                                                then: (repeat [78:51]
                                                                                                                                body: (while [78:58]
                                                                                                                                body: (if [78:61]
                                                                                                                                condition: (id [78:64] "x")
                                                                                                                                then: (repeat [79:1]
                                                                                                                                body: (while [79:8]
                                                                                                                                body: (if [79:11]
                                                                                                                                condition: (id [79:14] "x")
                                                                                                                                then: (repeat [79:21]
                                                                                                                                body: (while [79:28]
                                                                                                                                body: (if [79:31]
                                                                                                                                condition: (id [79:34] "x")
                                                                                                                                then: (repeat [79:41]
                                                                                                                                body: (while [79:48]
                                                                                                                                body: (if [79:51]
                                                                                                                                condition: (id [79:54] "x")
                                                                                                                                then: (repeat [79:61]
                                                                                                                                body: (while [80:1]
                                                                                                                                body: (if [80:4]
                                                                                                                                condition: (id [80:7] "x")
                                                                                                                                then: (repeat [80:14]
                                                                                                                                body: (while [80:21]
                                                                                                                                body: (if [80:24]
                                                                                                                                condition: (id [80:27] "x")
                                                                                                                                then: (repeat [80:34]
                                                                                                                                body: (while [80:41]
                                                                                                                                body: (if [80:44]
                                                                                                                                condition: (id [80:47] "x")
                                                                                                                                then: (repeat [80:54]
                                                                                                                                body: (while [80:61]
                                                                                                                                body: (if [81:1]
                                                                                                                                condition: (id [81:4] "x")
                                                                                                                                then: (repeat [81:11]
                                                                                                                                body: (while [81:18]
                                                                                                                                body: (if [81:21]
                                                                                                                                condition: (id [81:24] "x")
                                                                                                                                then: (repeat [81:31]
                                                                                                                                body: (while [81:38]
                                                                                                                                body: (if [81:41]
                                                                                                                                condition: (id [81:44] "x")
                                                                                                                                then: (repeat [81:51]
                                                                                                                                body: (while [81:58]
                                                                                                                                body: (if [81:61]
                                                                                                                                condition: (id [81:64] "x")
                                                                                                                                then: (repeat [82:1]
                                                                                                                                body: (while [82:8]
                                                                                                                                body: (if [82:11]
                                                                                                                                condition: (id [82:14] "x")
                                                                                                                                then: (repeat [82:21]
                                                                                                                                body: (while [82:28]
                                                                                                                                body: (if [82:31]
                                                                                                                                condition: (id [82:34] "x")
                                                                                                                                then: (repeat [82:41]
                                                                                                                                body: (while [82:48]
                                                                                                                                body: (if [82:51]
                                                                                                                                condition: (id [82:54] "x")
                                                                                                                                then: (repeat [82:61]
                                                                                                                                body: (while [83:1]
                                                                                                                                body: (if [83:4]
                                                                                                                                condition: (id [83:7] "x")
                                                                                                                                then: (repeat [83:14]
                                                                                                                                body: (while [83:21]
                                                                                                                                body: (if [83:24]
                                                                                                                                condition: (id [83:27] "x")
                                                                                                                                then: (repeat [83:34]
                                                                                                                                body: (while [83:41]
                                                                                                                                body: (if [83:44]
                                                                                                                                condition: (id [83:47] "x")
                                                                                                                                then: (repeat [83:54]
                                                                                                                                body: (while [83:61]
                                                                                                                                body: (if [84:1]
                                                                                                                                condition: (id [84:4] "x")
                                                                                                                                then: (repeat [84:11]
                                                                                                                                body: (while [84:18]
                                                                                                                                body: (if [84:21]
                                                                                                                                condition: (id [84:24] "x")
                                                                                                                                then: (repeat [84:31]
                                                                                                                                body: (while [84:38]
                                                                                                                                body: (if [84:41]
                                                                                                                                condition: (id [84:44] "x")
                                                                                                                                then: (repeat [84:51]
                                                                                                                                body: (while [84:58]
                                                                                                                                body: (if [84:61]
                                                                                                                                condition: (id [84:64] "x")
                                                                                                                                then: (repeat [85:1]
                                                                                                                                body: (while [85:8]
                                                                                                                                body: (if [85:11]
                                                                                                                                condition: (id [85:14] "x")
                                                                                                                                then: (repeat [85:21]
                                                                                                                                body: (while [85:28]
                                                                                                                                body: (if [85:31]
                                                                                                                                condition: (id [85:34] "x")
                                                                                                                                then: (repeat [85:41]
                                                                                                                                body: (while [85:48]
                                                                                                                                body: (if [85:51]
                                                                                                                                condition: (id [85:54] "x")
                                                                                                                                then: (repeat [85:61]
                                                                                                                                body: (while [86:1]
                                                                                                                                body: (if [86:4]
                                                                                                                                condition: (id [86:7] "x")
                                                                                                                                then: (repeat [86:14]
                                                                                                                                body: (while [86:21]
                                                                                                                                body: (if [86:24]
                                                                                                                                condition: (id [86:27] "x")
                                                                                                                                then: (repeat [86:34]
                                                                                                                                body: (while [86:41]
                                                                                                                                body: (if [86:44]
                                                                                                                                condition: (id [86:47] "x")
                                                                                                                                then: (repeat [86:54]
                                                                                                                                body: (while [86:61]
                                                                                                                                body: (if [87:1]
                                                                                                                                condition: (id [87:4] "x")
                                                                                                                                then: (repeat [87:11]
                                                                                                                                body: (while [87:18]
                                                                                                                                body: (if [87:21]
                                                                                                                                condition: (id [87:24] "x")
                                                                                                                                then: (repeat [87:31]
                                                                                                                                body: (while [87:38]
                                                                                                                                body: (if [87:41]
                                                                                                                                condition: (id [87:44] "x")
                                                                                                                                then: (repeat [87:51]
                                                                                                                                body: (while [87:58]
                                                                                                                                body: (if [87:61]
                                                                                                                                condition: (id [87:64] "x")
                                                                                                                                then: (repeat [88:1]
                                                                                                                                body: (while [88:8]
                                                                                                                                body: (if [88:11]
                                                                                                                                condition: (id [88:14] "x")
                                                                                                                                then: (repeat [88:21]
                                                                                                                                body: (while [88:28]
                                                                                                                                body: (if [88:31]
                                                                                                                                condition: (id [88:34] "x")
                                                                                                                                then: (repeat [88:41]
                                                                                                                                body: (while [88:48]
                                                                                                                                body: (if [88:51]
                                                                                                                                condition: (id [88:54] "x")
                                                                                                                                then: (repeat [88:61]
                                                                                                                                body: (while [89:1]
                                                                                                                                body: (if [89:4]
                                                                                                                                condition: (id [89:7] "x")
                                                                                                                                then: (repeat [89:14]
                                                                                                                                body: (while [89:21]
                                                                                                                                body: (if [89:24]
                                                                                                                                condition: (id [89:27] "x")
                                                                                                                                then: (repeat [89:34]
                                                                                                                                body: (while [89:41]
                                                                                                                                body: (if [89:44]
                                                                                                                                condition: (id [89:47] "x")
                                                                                                                                then: (repeat [89:54]
                                                                                                                                body: (while [89:61]
                                                                                                                                body: (if [90:1]
                                                                                                                                condition: (id [90:4] "x")
                                                                                                                                then: (repeat [90:11]
                                                                                                                                body: (while [90:18]
                                                                                                                                body: (if [90:21]
                                                                                                                                condition: (id [90:24] "x")
                                                                                                                                then: (repeat [90:31]
                                                                                                                                body: (while [90:38]
                                                                                                                                body: (if [90:41]
                                                                                                                                condition: (id [90:44] "x")
                                                                                                                                then: (repeat [90:51]
                                                                                                                                body: (while [90:58]
                                                                                                                                body: (if [90:61]
                                                                                                                                condition: (id [90:64] "x")
                                                                                                                                then: (repeat [91:1]
                                                                                                                                body: (while [91:8]
                                                                                                                                body: (if [91:11]
                                                                                                                                condition: (id [91:14] "x")
                                                                                                                                then: (repeat [91:21]
                                                                                                                                body: (while [91:28]
                                                                                                                                body: (if [91:31]
                                                                                                                                condition: (id [91:34] "x")
                                                                                                                                then: (repeat [91:41]
                                                                                                                                body: (while [91:48]
                                                                                                                                body: (if [91:51]
                                                                                                                                condition: (id [91:54] "x")
                                                                                                                                then: (repeat [91:61]
                                                                                                                                body: (while [92:1]
                                                                                                                                body: (if [92:4]
                                                                                                                                condition: (id [92:7] "x")
                                                                                                                                then: (repeat [92:14]
                                                                                                                                body: (while [92:21]
                                                                                                                                body: (if [92:24]
                                                                                                                                condition: (id [92:27] "x")
                                                                                                                                then: (repeat [92:34]
                                                                                                                                body: (while [92:41]
                                                                                                                                body: (if [92:44]
                                                                                                                                condition: (id [92:47] "x")
                                                                                                                                then: (repeat [92:54]
                                                                                                                                body: (while [92:61]
                                                                                                                                body: (if [93:1]
                                                                                                                                condition: (id [93:4] "x")
                                                                                                                                then: (repeat [93:11]
                                                                                                                                body: (while [93:18]
                                                                                                                                body: (if [93:21]
                                                                                                                                condition: (id [93:24] "x")
                                                                                                                                then: (repeat [93:31]
                                                                                                                                body: (while [93:38]
                                                                                                                                body: (if [93:41]
                                                                                                                                condition: (id [93:44] "x")
                                                                                                                                then: (repeat [93:51]
                                                                                                                                body: (while [93:58]
                                                                                                                                body: (if [93:61]
                                                                                                                                condition: (id [93:64] "x")
                                                                                                                                then: (repeat [94:1]
                                                                                                                                body: (while [94:8]
                                                                                                                                body: (if [94:11]
                                                                                                                                condition: (id [94:14] "x")
                                                                                                                                then: (repeat [94:21]
                                                                                                                                body: (while [94:28]
                                                                                                                                body: (if [94:31]
                                                                                                                                condition: (id [94:34] "x")
                                                                                                                                then: (repeat [94:41]
                                                                                                                                body: (while [94:48]
                                                                                                                                body: (if [94:51]
                                                                                                                                condition: (id [94:54] "x")
                                                                                                                                then: (repeat [94:61]
                                                                                                                                body: (while [95:1]
                                                                                                                                body: (if [95:4]
                                                                                                                                condition: (id [95:7] "x")
                                                                                                                                then: (repeat [95:14]
                                                                                                                                body: (while [95:21]
                                                                                                                                body: (if [95:24]
                                                                                                                                condition: (id [95:27] "x")
                                                                                                                                then: (repeat [95:34]
                                                                                                                                body: (while [95:41]
                                                                                                                                body: (if [95:44]
                                                                                                                                condition: (id [95:47] "x")
                                                                                                                                then: (repeat [95:54]
                                                                                                                                body: (while [95:61]
                                                                                                                                body: (if [96:1]
                                                                                                                                condition: (id [96:4] "x")
                                                                                                                                then: (repeat [96:11]
                                                                                                                                body: (while [96:18]
                                                                                                                                body: (if [96:21]
                                                                                                                                condition: (id [96:24] "x")
                                                                                                                                then: (repeat [96:31]
                                                                                                                                body: (while [96:38]
                                                                                                                                body: (if [96:41]
                                                                                                                                condition: (id [96:44] "x")
                                                                                                                                then: (repeat [96:51]
                                                                                                                                body: (while [96:58]
                                                                                                                                body: (if [96:61]
                                                                                                                                condition: (id [96:64] "x")
                                                                                                                                then: (repeat [97:1]
                                                                                                                                body: (while [97:8]
                                                                                                                                body: (if [97:11]
                                                                                                                                condition: (id [97:14] "x")
                                                                                                                                then: (repeat [97:21]
                                                                                                                                body: (while [97:28]
                                                                                                                                body: (if [97:31]
                                                                                                                                condition: (id [97:34] "x")
                                                                                                                                then: (repeat [97:41]
                                                                                                                                body: (while [97:48]
                                                                                                                                body: (if [97:51]
                                                                                                                                condition: (id [97:54] "x")
                                                                                                                                then: (repeat [97:61]
                                                                                                                                body: (while [98:1]
                                                                                                                                body: (if [98:4]
                                                                                                                                condition: (id [98:7] "x")
                                                                                                                                then: (repeat [98:14]
                                                                                                                                body: (while [98:21]
                                                                                                                                body: (if [98:24]
                                                                                                                                condition: (id [98:27] "x")
                                                                                                                                then: (repeat [98:34]
                                                                                                                                body: (while [98:41]
                                                                                                                                body: (if [98:44]
                                                                                                                                condition: (id [98:47] "x")
                                                                                                                                then: (repeat [98:54]
                                                                                                                                body: (while [98:61]
                                                                                                                                body: (if [99:1]
                                                                                                                                condition: (id [99:4] "x")
                                                                                                                                then: (repeat [99:11]
                                                                                                                                body: (while [99:18]
                                                                                                                                body: (if [99:21]
                                                                                                                                condition: (id [99:24] "x")
                                                                                                                                then: (repeat [99:31]
                                                                                                                                body: (while [99:38]
                                                                                                                                body: (if [99:41]
                                                                                                                                condition: (id [99:44] "x")
                                                                                                                                then: (repeat [99:51]
                                                                                                                                body: (while [99:58]
                                                                                                                                body: (if [99:61]
                                                                                                                                condition: (id [99:64] "x")
                                                                                                                                then: (repeat [100:1]
                                                                                                                                body: (while [100:8]
                                                                                                                                body: (if [100:11]
                                                                                                                                condition: (id [100:14] "x")
                                                                                                                                then: (repeat [100:21]
                                                                                                                                body: (while [100:28]
                                                                                                                                body: (if [100:31]
                                                                                                                                condition: (id [100:34] "x")
                                                                                                                                then: (repeat [100:41]
                                                                                                                                body: (while [100:48]
                                                                                                                                body: (if [100:51]
                                                                                                                                condition: (id [100:54] "x")
                                                                                                                                then: (repeat [100:61]
                                                                                                                                body: (while [101:1]
                                                                                                                                body: (if [101:4]
                                                                                                                                condition: (id [101:7] "x")
                                                                                                                                then: (repeat [101:14]
                                                                                                                                body: (while [101:21]
                                                                                                                                body: (if [101:24]
                                                                                                                                condition: (id [101:27] "x")
                                                                                                                                then: (repeat [101:34]
                                                                                                                                body: (while [101:41]
                                                                                                                                body: (if [101:44]
                                                                                                                                condition: (id [101:47] "x")
                                                                                                                                then: (repeat [101:54]
                                                                                                                                body: (while [101:61]
                                                                                                                                body: (MISSING)
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                                condition: (MISSING))
                                                                                                                                condition: (MISSING)))
                                                                                                                            condition: (MISSING))
                                                                                                                          condition: (MISSING)))
                                                                                                                      condition: (MISSING))
                                                                                                                    condition: (MISSING)))
                                                                                                                condition: (MISSING))
                                                                                                              condition: (MISSING)))
                                                                                                          condition: (MISSING))
                                                                                                        condition: (MISSING)))
                                                                                                    condition: (MISSING))
                                                                                                  condition: (MISSING)))
                                                                                              condition: (MISSING))
                                                                                            condition: (MISSING)))
                                                                                        condition: (MISSING))
                                                                                      condition: (MISSING)))
                                                                                  condition: (MISSING))
                                                                                condition: (MISSING)))
                                                                            condition: (MISSING))
                                                                          condition: (MISSING)))
                                                                      condition: (MISSING))
                                                                    condition: (MISSING)))
                                                                condition: (MISSING))
                                                              condition: (MISSING)))
                                                          condition: (MISSING))
                                                        condition: (MISSING)))
                                                    condition: (MISSING))
                                                  condition: (MISSING)))
                                              condition: (MISSING))
                                            condition: (MISSING)))
                                        condition: (MISSING))
                                      condition: (MISSING)))
                                  condition: (MISSING))
                                condition: (MISSING)))
                            condition: (MISSING))
                          condition: (MISSING)))
                      condition: (MISSING))
                    condition: (MISSING)))
                condition: (MISSING))
              condition: (MISSING)))
          condition: (MISSING))
        condition: (MISSING)))
    condition: (MISSING)))
