a.jpg
•\Ž¦
b.wav
3
C:\pics\x.bmp



$1F
