min x
st
-0.0012e7427498570313 x + y >= 1
end
