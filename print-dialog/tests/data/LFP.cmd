<?xml version="1.0" encoding="UTF-8"?>
<!-- The media table of a large-format model for the printer-status tests: driver media value -> printer
     media ids, the one under "-1" used for the way back. 60, 72 and 84 never stand for a printer's
     medium, 1900 lies above the driver's range, and printer id 40 is listed under 7 and under 9. -->
<plist version="1.0">
<dict>
  <key>RemoteMI</key>
  <dict>
    <key>Media</key>
    <dict>
      <key>5</key><dict><key>-1</key><integer>20</integer><key>1</key><integer>20</integer></dict>
      <key>7</key><dict><key>-1</key><integer>21</integer><key>2</key><integer>40</integer></dict>
      <key>9</key><dict><key>-1</key><integer>40</integer></dict>
      <key>12</key><dict><key>-1</key><integer>22</integer></dict>
      <key>60</key><dict><key>-1</key><integer>30</integer></dict>
      <key>72</key><dict><key>-1</key><integer>31</integer></dict>
      <key>84</key><dict><key>-1</key><integer>32</integer></dict>
      <key>1900</key><dict><key>-1</key><integer>33</integer></dict>
    </dict>
  </dict>
</dict>
</plist>
