// The user interface library starts here; windows and widgets are added beside this file.
