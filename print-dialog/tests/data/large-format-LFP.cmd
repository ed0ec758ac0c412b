<?xml version="1.0" encoding="UTF-8"?>
<!-- The media table of the large-format model: its driver media 0 to 4 (plain, coated, glossy photo,
     canvas, matte photo) are the printer's media 20 to 24; the simulated large-format printer has 20,
     the plain paper the model's settings choose. -->
<plist version="1.0">
<dict>
  <key>RemoteMI</key>
  <dict>
    <key>Media</key>
    <dict>
      <key>0</key><dict><key>-1</key><integer>20</integer></dict>
      <key>1</key><dict><key>-1</key><integer>21</integer></dict>
      <key>2</key><dict><key>-1</key><integer>22</integer></dict>
      <key>3</key><dict><key>-1</key><integer>23</integer></dict>
      <key>4</key><dict><key>-1</key><integer>24</integer></dict>
    </dict>
  </dict>
</dict>
</plist>
