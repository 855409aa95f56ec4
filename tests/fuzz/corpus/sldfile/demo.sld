
0

3
hyoshi.jpg
Quillane デモ　スライドショー

3
haru.jpg
春　桜の花がひらく季節です

3
natsu.jpg
夏　青い空と海、まぶしい太陽

3
aki.jpg
秋　紅葉の山に月がのぼります

3
fuyu.bmp
冬　雪の夜は静かです（ビットマップ）

3
hane.ico
羽ペンのアイコン（ICO 16/32/48）

3
owari.jpg
おしまい　ご覧いただきありがとうございました

3
