# Makes KALDIMO6.HLP, the help of kaldimo6 (6-byte reals, 25 rows), from
# KALDIMO.HLP:  sed -f data/kaldimo6-help.sed data/KALDIMO.HLP > data/KALDIMO6.HLP
# Each command replaces one whole line that states a limit of kaldimo; a test
# checks that each still finds its line and that KALDIMO6.HLP is up to date.
1a\
# kaldimo6's help, made by data/kaldimo6-help.sed: edit KALDIMO.HLP.
s/^оптимизации. В таблицу из 12 колонок (A-L) и 24 строк$/оптимизации. В таблицу из 12 колонок (A-L) и 25 строк/
s/^Ссылки: A1 ... L24, буквы любого регистра.$/Ссылки: A1 ... L25, буквы любого регистра./
s/^  ROUND(x)  округление до целого (половина - к четному)$/  ROUND(x)  округление до целого (половина - от нуля)/
s/^  MATRM1(A,B,C)   обратная к A - в C, произведение A на$/  MATRM(A,B,C)    обратная к A - в C, произведение A на/
s/^Enter. Адрес - буква колонки A-L и номер строки 1-24.$/Enter. Адрес - буква колонки A-L и номер строки 1-25./
s/^адрес (например M1, A25, A0): исправьте его и снова$/адрес (например M1, A26, A0): исправьте его и снова/
s/^Поля, выходящие за колонку L или строку 24, пропускаются,$/Поля, выходящие за колонку L или строку 25, пропускаются,/
s/^    ушла за пределы таблицы (за L или 24) или формула$/    ушла за пределы таблицы (за L или 25) или формула/
s/^Команда ничего не делает, если строка 24 занята или курсор$/Команда ничего не делает, если строка 25 занята или курсор/
