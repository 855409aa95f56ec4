// The program's windows, each made once and living until the program ends.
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

// A window made the first time it is asked for, so that start-up makes only
// the editor. Each window's own start (its FormShow) sets what a show or a
// visit needs, so when it is made changes nothing the user sees.
template <typename T> class LazyForm {
public:
  using Make = T *(*)();
  constexpr explicit LazyForm(Make make) : make_(make) {}
  LazyForm(const LazyForm &) = delete;
  LazyForm &operator=(const LazyForm &) = delete;

  T *get() {
    if (!form_)
      form_ = make_();
    return form_;
  }
  T *operator->() { return get(); }
  T &operator*() { return *get(); }
  operator T *() { return get(); }
  // Whether the window exists yet; asking does not make it.
  bool created() const { return form_ != nullptr; }
  // Tests put in a window of their own, or take it away (without deleting it).
  LazyForm &operator=(T *form) {
    form_ = form;
    return *this;
  }

private:
  Make make_;
  T *form_ = nullptr;
};

extern TForm1 *Form1;
extern TDataModule1 *DataModule1;
extern LazyForm<TForm3> Form3;
extern LazyForm<TForm2> Form2;
extern LazyForm<TForm4> Form4;
extern LazyForm<TForm6> Form6;
extern LazyForm<TForm7> Form7;
extern LazyForm<TForm8> Form8;

// Creates the editor and the data module: the editor reads the settings and
// resets the table the others read when they are made.
void createforms();
// Makes the windows not yet asked for, one per turn of the event loop: called
// once the editor is drawn, so that start-up waits for none of them and the
// first visit to each is as quick as later ones.
void createremainingforms();
// Deletes them again, last first.
void destroyforms();
