// The program's windows, created once each at start-up and living until it ends.
//
// The designer's names, kept because they are the system's documented ones:
//   Form1 / sld1  TForm1  the editor, "Quillane  スライドショーファイル作成　Ver 1.88 M"
//   Form2 / sld2  TForm2  the slide list, "スライド一覧"
//   Form3 / sld3  TForm3  the automatic show, "slideshow"
//   Form4 / sld4  TForm4  the manual show, "１コマずつ表示（画面ダブルクリックでおしまい）"
//   Form5 / sld5  TForm5  the show range dialog, "スライドショー上映範囲指定": no global,
//                         since the editor makes a fresh one each time it is asked for
//                         and it deletes itself on closing
//   Form6 / sld6  TForm6  the actual-size view and its printing, "実寸表示"
//                         (then the picture's path)
//   Form7 / sld7  TForm7  the save window, "スライドﾌｧｲﾙの保存"
//   Form8 / sld8  TForm8  the frame extraction window, "コマ抽出（新ファイルに書き出し）"
//   DataModule1   TDataModule1  the empty data module made at start (no components)
#pragma once

class TForm1;
class TDataModule1;
class TForm2;
class TForm3;
class TForm4;
class TForm6;
class TForm7;
class TForm8;

extern TForm1 *Form1;
extern TDataModule1 *DataModule1;
extern TForm3 *Form3;
extern TForm2 *Form2;
extern TForm4 *Form4;
extern TForm6 *Form6;
extern TForm7 *Form7;
extern TForm8 *Form8;

// Creates the windows in the order the later ones rely on: the editor first,
// since it reads the settings and resets the table they read while created.
void createforms();
// Deletes them again, last first.
void destroyforms();
