Maximize
 obj: x#1 + x#2
Subject to
 c1: x#1 + x#2 <= 1
Binary
 x#1
 x#2
End
