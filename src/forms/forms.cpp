#include "forms/forms.h"

#include "forms/datamodule.h"
#include "forms/sld1.h"
#include "forms/sld2.h"
#include "forms/sld3.h"
#include "forms/sld4.h"
#include "forms/sld6.h"
#include "forms/sld7.h"
#include "forms/sld8.h"

TForm1 *Form1 = nullptr;
TDataModule1 *DataModule1 = nullptr;
TForm3 *Form3 = nullptr;
TForm2 *Form2 = nullptr;
TForm4 *Form4 = nullptr;
TForm6 *Form6 = nullptr;
TForm7 *Form7 = nullptr;
TForm8 *Form8 = nullptr;

void createforms() {
  Form1 = new TForm1;
  DataModule1 = new TDataModule1;
  Form3 = new TForm3;
  Form2 = new TForm2;
  Form4 = new TForm4;
  Form6 = new TForm6;
  Form7 = new TForm7;
  Form8 = new TForm8;
}

namespace {
template <typename T> void release(T *&form) {
  delete form;
  form = nullptr;
}
} // namespace

void destroyforms() {
  release(Form8);
  release(Form7);
  release(Form6);
  release(Form4);
  release(Form2);
  release(Form3);
  release(DataModule1);
  release(Form1);
}
