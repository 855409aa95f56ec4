// The program's windows, created once each at start-up and living until it ends.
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
