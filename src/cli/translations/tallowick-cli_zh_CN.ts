<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>cli</name>
    <message>
        <source>a kind of problem: 0 to 11 or a name (see --help)</source>
        <translation>题型：0 到 11 或题型名称（见 --help）</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>整数</translation>
    </message>
    <message>
        <source>a whole number from 1 to 100000</source>
        <translation>1 到 100000 之间的整数</translation>
    </message>
    <message>
        <source>one of none, fixed, upto</source>
        <translation>none、fixed、upto 之一</translation>
    </message>
    <message>
        <source>a whole number from 1 to 15</source>
        <translation>1 到 15 之间的整数</translation>
    </message>
    <message>
        <source>a whole number from 0 to 18446744073709551615</source>
        <translation>0 到 18446744073709551615 之间的整数</translation>
    </message>
    <message>
        <source>a file name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>a title of 1 to 20 characters</source>
        <translation>1 到 20 个字的标题</translation>
    </message>
    <message>
        <source>a folder name</source>
        <translation>文件夹名</translation>
    </message>
    <message>
        <source>a whole number from 10 to 1200</source>
        <translation>10 到 1200 之间的整数</translation>
    </message>
    <message>
        <source>one of any, none, every</source>
        <translation>any、none、every 之一</translation>
    </message>
    <message>
        <source>one of any, exact, remainder</source>
        <translation>any、exact、remainder 之一</translation>
    </message>
    <message>
        <source>one of normal, large, xlarge</source>
        <translation>normal、large、xlarge 之一</translation>
    </message>
    <message>
        <source>a pupil&apos;s name</source>
        <translation>学生的姓名</translation>
    </message>
    <message>
        <source>a class&apos;s name</source>
        <translation>班级的名字</translation>
    </message>
    <message>
        <source>a whole number from 0 to 50</source>
        <translation>0 到 50 之间的整数</translation>
    </message>
    <message>
        <source>a whole number from -2147483648 to 2147483647</source>
        <translation>-2147483648 到 2147483647 之间的整数</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not %3</source>
        <translation>%1：&apos;%2&apos; 不是%3</translation>
    </message>
    <message>
        <source>--pupil and --class cannot go together: a class set records every pupil of its list</source>
        <translation>--pupil 不能和 --class 一起用：全班出题会记录名单上的每个学生</translation>
    </message>
    <message>
        <source>--pupil and --no-record cannot go together</source>
        <translation>--pupil 不能和 --no-record 一起用</translation>
    </message>
    <message>
        <source>--pupil records a sheet that is written: give --pdf, --png or --docx</source>
        <translation>--pupil 记录写出的练习纸：请给出 --pdf、--png 或 --docx</translation>
    </message>
    <message>
        <source>--class-name needs --pupil or --class</source>
        <translation>--class-name 要和 --pupil 或 --class 一起用</translation>
    </message>
    <message>
        <source>--no-record needs --class</source>
        <translation>--no-record 要和 --class 一起用</translation>
    </message>
    <message>
        <source>--review needs --pupil</source>
        <translation>--review 要和 --pupil 一起用</translation>
    </message>
    <message>
        <source>practice needs --pupil</source>
        <translation>practice 要给出 --pupil</translation>
    </message>
    <message>
        <source>practice writes no pages: --pdf, --png, --docx, --class and --no-record are not for it</source>
        <translation>practice 不写练习纸：不能用 --pdf、--png、--docx、--class 和 --no-record</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 后面缺少值</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>没有这个选项：&apos;%1&apos;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>多余的参数：&apos;%1&apos;</translation>
    </message>
    <message>
        <source>--open needs --docx</source>
        <translation>--open 要和 --docx 一起用</translation>
    </message>
    <message>
        <source>--class writes one output: give one of --pdf, --png and --docx</source>
        <translation>--class 只写一个输出：请在 --pdf、--png 和 --docx 中选一个</translation>
    </message>
    <message>
        <source>Try &apos;tallowick-cli --help&apos; for more information.</source>
        <translation>用 &apos;tallowick-cli --help&apos; 查看全部选项和用法。</translation>
    </message>
    <message>
        <source>Usage: tallowick-cli [--type T] [--from A] [--to B] [--count N]
                     [--decimals none|fixed|upto] [--places K] [--top-student] [--seed S]
                     [--pdf FILE] [--png DIR [--dpi N]] [--docx FILE [--open]]
                     [--answers] [--regroup any|none|every] [--max-result N]
                     [--division any|exact|remainder] [--unique]
                     [--class FILE] [--title TEXT] [--no-date] [--numbers]
                     [--teacher-copy] [--print-size normal|large|xlarge]
                     [--pupil NAME [--review P]] [--class-name C] [--no-record]
                     [--records FILE]
       tallowick-cli mark CODE (--wrong N,N... [--blank N,N...] | --all-right)
       tallowick-cli sheets [--pupil NAME] [--class-name C]
       tallowick-cli pupils [--add NAME | --rename OLD NEW | --remove NAME --yes]
                     [--class-name C]
       tallowick-cli review --pupil NAME [--class-name C] [--pdf FILE] [--png DIR]
                     [--docx FILE]
       tallowick-cli progress (--pupil NAME | --class-name C) [--csv FILE]
                     [--pdf FILE]
       tallowick-cli practice --pupil NAME [--class-name C] [--review P]
                     [--type T] [--from A] [--to B] [--count N] [--seed S] ...

Prints arithmetic problems for primary-school worksheets, one per line, and
writes the A4 worksheet pages they fill as a PDF, as PNG images or as a Word
document (DOCX).

  --type T        kind of problem, by number or name (default 0):
                    0 decompose        4 chain-subtract     8 multiply
                    1 add              5 add-sub-mix        9 divide
                    2 subtract         6 reverse-add       10 mul-div-mix
                    3 chain-add        7 reverse-subtract  11 four-op-mix
  --from A        smallest operand (default 1)
  --to B          largest operand, above A (default 100)
  --count N       how many problems, 1 to 100000 (default 24)
  --decimals M    none: whole operands (default); fixed: K decimals on every
                  operand; upto: 0 to K decimals, drawn for each operand
  --places K      decimal places K, 1 to 15 (default 2)
  --top-student   the dense worksheet, 93 a page; the problems are alike
  --seed S        the same problems for the same S (0 to 2^64 - 1)
  --pdf FILE      write the worksheet pages to FILE as one PDF
  --png DIR       write one PNG per page into DIR: page-001.png, page-002.png, ...
  --dpi N         resolution of the PNGs, 10 to 1200 (default 96)
  --docx FILE     write the worksheet to FILE as a Word document, one table
                  per page; the name is used as given
  --open          open the document in the program the desktop associates
                  with DOCX files once it has been written
  --answers       the answer key: each line of output becomes the problem, a
                  tab and its exact answer, and the pages written get answer
                  pages (&quot;参考答案&quot;) after the worksheet; not for type 0.
                  Answers: 51.0255 (exact, no trailing zeros), 3……2 (whole
                  division with remainder), ≈116.67 (decimals that do not
                  end, rounded half away from zero to 2 places); the box&apos;s
                  value in reverse problems
  --regroup R     carrying and borrowing (进位/退位) of the written + and -
                  steps, worked left to right; a missing operand counts as
                  written in: any (default), none: no step carries or
                  borrows, every: every step does. Types 1 to 7 and the
                  + - problems of type 11; needs --from 0 or above
  --max-result N  every result at most N (结果不超过): sums, differences,
                  products, quotients, the running values of chains and
                  mixed problems, the box and the number after &quot;=&quot; of
                  missing-operand problems. Types 1 to 11
  --division D    any (default); exact: every quotient of types 9, 10, 11
                  whole (整除); remainder: every type 9 division leaves a
                  remainder (有余数除法). Whole operands only
  --unique        no two problems of the run with the same text (题目不重复)
  --class FILE    a version for every pupil of the class list FILE (UTF-8,
                  one name a line, at most 200 names of at most 20
                  characters), each with its own problems under the same
                  settings, the name after 姓名： and its own page numbers,
                  all in the one output of --pdf, --png or --docx; with
                  --answers one answer booklet after all the sheets, each
                  pupil&apos;s key under their name, as many a page as fit. Prints
                  each pupil&apos;s name line (姓名：...), then their problems.
                  With --seed S the class set is reproducible, and adding
                  names at the end changes no pupil before them
  --title TEXT    the sheet&apos;s title instead of 数学作业练习, 1 to 20
                  characters; the answer pages keep their own
  --no-date       the footer shows 日期：________ to fill in by hand instead
                  of the printed date
  --numbers       each problem&apos;s number (题号) small in the top-left corner
                  of its cell, the numbers of the answer key&apos;s lines
  --teacher-copy  after the sheet (and its answer pages), the teacher&apos;s copy
                  (教师用卷): the sheet&apos;s pages with each answer in red in
                  its problem&apos;s place; not for type 0 nor --class
  --print-size S  the problems&apos; print (字号): normal (default); large or
                  xlarge, 1.3 or 1.6 times as large in larger cells, fewer
                  a page; not for the top-student sheet
  --pupil NAME    record the sheet for this pupil once it is written (needs
                  --pdf, --png or --docx): its problems and their answers, a
                  code of 6 characters to mark it by, the settings and seed.
                  A name the records do not hold yet is added
  --class-name C  the pupil&apos;s class, when the name is in more than one; for
                  --class, the class its pupils are recorded in (default: the
                  list file&apos;s name without its extension)
  --no-record     a class set that is not recorded (--class records every
                  pupil of the list)
  --review P      with --pupil, P percent of the problems (0 to 50, rounded
                  down; default 25) are facts from the pupil&apos;s mistakes book
                  that are due and fit the sheet, asked again as written;
                  fewer when fewer are due
  --records FILE  the records file instead of TALLOWICK_RECORDS or the
                  user&apos;s own, ~/.local/share/Tallowick/records.sqlite
  --help          show this help and exit
  --version       show the version and exit

The four conditions draw evenly among the problems that meet them. A
condition that does not apply to the type is ignored. Conditions that
cannot be met, or fewer distinct problems than --count with --unique, are
refused with a message before anything is drawn (status 2). Examples:
  tallowick-cli --type add --from 10 --to 99 --regroup every --count 24
  tallowick-cli --type subtract --from 0 --to 20 --regroup none --max-result 20
  tallowick-cli --type divide --from 1 --to 81 --division remainder --unique

Records commands (--records FILE before or after the command&apos;s name):
  mark CODE       marks the sheet of CODE, its problems numbered as printed:
    --wrong N,N...  the problems done wrong, --blank N,N... those not done,
    --all-right     or every problem right. Marking again keeps the earlier
                    marks as history; prints the score
  sheets          lists the recorded sheets, newest first, tab-separated
                  with a header line: code, made (ISO 8601, UTC), pupil,
                  class, kind (0 to 11), count, right, wrong, blank (the
                  last three empty while unmarked); of one pupil with
                  --pupil NAME, of one class with --class-name C
  pupils          lists the pupils (of one class with --class-name C), or
    --add NAME      adds one, --rename OLD NEW renames one,
    --remove NAME --yes  removes one with their sheets and marks
  review          a sheet of the pupil&apos;s due facts alone (错题重练), each as
                  it was printed, one worksheet per kind of problem; printed
                  on stdout, written to --pdf, --png or --docx and recorded
                  like any sheet; nothing when none is due
  progress        how a pupil (--pupil) or a class (--class-name) is doing:
                  by pupil and kind, the marked sheets, their problems,
                  right, wrong, blank and score (%), tab-separated with a
                  header line; --csv FILE writes the gradebook instead, a
                  row per pupil and sheet (pupil, class, date, code, kind,
                  count, right, wrong, blank, score), UTF-8 with a
                  byte-order mark so that spreadsheets keep the names;
                  --pdf FILE writes the report for the parents, a page per
                  pupil: the period, the sheets done and marked, the share
                  right by kind with a bar each, the facts due for review
  practice        practice on the terminal for --pupil NAME, with the
                  settings of a sheet (kind, range, count, decimals,
                  conditions, seed; the review share as for a sheet): each
                  problem on a line, its answer typed on the next line,
                  then right or wrong with the right answer. A quotient
                  and its remainder, or the two parts of a decomposition,
                  are two numbers with a space between. A problem answered
                  wrong comes back 2 to 4 problems later until it is right.
                  A summary at the end; the problems answered are recorded
                  as a marked sheet (right the first time counts right).
                  The end of input stops early: what was answered is
                  recorded
An unknown code or pupil, a number not on the sheet or given twice: a
message, status 2, nothing changed. A sheet written but not recorded (a
records file that is damaged, of a newer version, or cannot be written):
status 3, the pages stay written.

Decimals are written with the separator of the system locale (LC_ALL,
LC_NUMERIC, LANG), and the date in the footer in its long date format
(LC_ALL, LC_TIME, LANG); this help and the messages come in Chinese under a
Chinese locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else in English. A bad range or count, or more than 100000 problems,
exits with status 2; a PDF, PNG or DOCX that cannot be written, with status 1.
Files are written whole or not at all; a target that is not a regular file (a
pipe, a device) is written to directly. Ctrl-C, SIGTERM and SIGHUP stop the
run between pages, remove what was staged and exit with 128 + the signal.
</source>
        <translation>用法：tallowick-cli [--type T] [--from A] [--to B] [--count N]
                     [--decimals none|fixed|upto] [--places K] [--top-student] [--seed S]
                     [--pdf 文件] [--png 文件夹 [--dpi N]] [--docx 文件 [--open]]
                     [--answers] [--regroup any|none|every] [--max-result N]
                     [--division any|exact|remainder] [--unique]
                     [--class 文件] [--title 文字] [--no-date] [--numbers]
                     [--teacher-copy] [--print-size normal|large|xlarge]
                     [--pupil 姓名 [--review P]] [--class-name 班级] [--no-record]
                     [--records 文件]
       tallowick-cli mark 卷号 (--wrong N,N... [--blank N,N...] | --all-right)
       tallowick-cli sheets [--pupil 姓名] [--class-name 班级]
       tallowick-cli pupils [--add 姓名 | --rename 旧名 新名 | --remove 姓名 --yes]
                     [--class-name 班级]
       tallowick-cli review --pupil 姓名 [--class-name 班级] [--pdf 文件] [--png 文件夹]
                     [--docx 文件]
       tallowick-cli progress (--pupil 姓名 | --class-name 班级) [--csv 文件]
                     [--pdf 文件]
       tallowick-cli practice --pupil 姓名 [--class-name 班级] [--review P]
                     [--type T] [--from A] [--to B] [--count N] [--seed S] ...

生成小学口算练习纸上的算式，每行一道，并把它们排成的 A4 练习纸写成 PDF、
PNG 图片或 Word 文档（DOCX）。

  --type T        题型，用编号或名称（默认 0）：
                    0 decompose 分解            6 reverse-add 逆向加法
                    1 add 加法                  7 reverse-subtract 逆向减法
                    2 subtract 减法             8 multiply 乘法
                    3 chain-add 连续加法        9 divide 除法
                    4 chain-subtract 连续减法  10 mul-div-mix 乘除混合
                    5 add-sub-mix 加减混合     11 four-op-mix 加减乘除混合
  --from A        最小的运算数（默认 1）
  --to B          最大的运算数，要大于 A（默认 100）
  --count N       题目数量，1 到 100000（默认 24）
  --decimals M    none：整数（默认）；fixed：每个运算数都带 K 位小数；
                  upto：每个运算数随机带 0 到 K 位小数
  --places K      小数位数 K，1 到 15（默认 2）
  --top-student   学霸模式：每页 93 道题的密排练习纸，题目相同
  --seed S        同一个 S 生成同样的题目（0 到 2^64 - 1）
  --pdf 文件      把练习纸写成一个 PDF 文件
  --png 文件夹    每页写一个 PNG 到文件夹里：page-001.png、page-002.png……
  --dpi N         PNG 的分辨率，10 到 1200（默认 96）
  --docx 文件     把练习纸写成 Word 文档，每页一个表格；文件名照原样使用
  --open          文档写好后用桌面上关联 DOCX 文件的程序打开它
  --answers       附答案：每行输出是算式、一个制表符和它的准确答案，写出的
                  文件在练习纸后面加上答案页（“参考答案”）；不能用于题型 0。
                  答案：51.0255（准确，不带末尾的 0），3……2（有余数的整数
                  除法），≈116.67（除不尽的小数，四舍五入到 2 位）；逆向
                  题的答案是括号里的数
  --regroup R     加减竖式每一步的进位和退位，从左往右算，缺的运算数按填好
                  的算：any（默认）；none：每步都不进位、不退位；every：每步
                  都进位或退位。用于题型 1 到 7 和题型 11 里的加减题；
                  要求 --from 不小于 0
  --max-result N  结果不超过 N：和、差、积、商，连续运算和混合运算每一步的
                  得数，缺运算数的题里括号中的数和“=”后的数。题型 1 到 11
  --division D    any（默认）；exact：题型 9、10、11 的商都是整数（整除）；
                  remainder：题型 9 的除法都有余数（有余数除法）。只用于整数
  --unique        同一次生成的题目互不相同（题目不重复）
  --class 文件    给名单文件里的每个学生各出一份（UTF-8，每行一个姓名，最多
                  200 人，每个姓名最多 20 个字），设置相同、题目各不相同，
                  “姓名：”后面是学生的名字，页码各自编排，全部写进 --pdf、
                  --png 或 --docx 的同一个输出里；加 --answers 时，所有练习纸
                  后面附一本答案，每个学生的答案在他的名字下面，一页尽量多排。
                  先输出每个学生的姓名行（姓名：……），再输出他的题目。
                  加 --seed S 时全班的题目可以重现，在名单末尾添加
                  姓名不会改变前面学生的题目
  --title 文字    练习纸的标题，代替“数学作业练习”，1 到 20 个字；答案页
                  保留自己的标题
  --no-date       页脚显示“日期：________”，留给手写日期，不打印日期
  --numbers       每道题的题号小字印在题格左上角，和答案页各行的编号相同
  --teacher-copy  练习纸（和答案页）后面附教师用卷：练习纸的各页，每道题的
                  答案用红色写在题目的位置上；不能用于题型 0 和 --class
  --print-size S  题目的字号：normal（标准，默认）；large（大）或 xlarge（特大），
                  题目的字放大到 1.3 倍或 1.6 倍，题格随之放大，每页题数减少；
                  不能用于学霸模式
  --pupil 姓名    练习纸写好后记在这个学生名下（需要 --pdf、--png 或
                  --docx）：题目和答案、批改用的 6 位卷号、设置和种子。
                  记录里还没有的姓名会被添加
  --class-name 班级
                  学生所在的班级（同名学生在几个班级里时需要）；和 --class
                  一起用时，名单上的学生都记在这个班级里（默认：名单文件
                  去掉扩展名的名字）
  --no-record     全班出题但不记录（--class 默认记录名单上的每个学生）
  --review P      和 --pupil 一起用：题目中 P%（0 到 50，向下取整；默认 25）
                  是这个学生错题本里到期、又适合这张练习纸的题，照原样
                  再出一次；到期的题不够时就少出几道
  --records 文件  使用这个记录文件，而不是 TALLOWICK_RECORDS 或用户自己的
                  ~/.local/share/Tallowick/records.sqlite
  --help          显示这个帮助并退出
  --version       显示版本并退出

四个条件在符合条件的题目里均匀地抽题。不适用于所选题型的条件不起作用。
无法满足的条件，或加 --unique 时不同的题目少于 --count，会在生成之前给出
说明并拒绝（状态 2）。例如：
  tallowick-cli --type add --from 10 --to 99 --regroup every --count 24
  tallowick-cli --type subtract --from 0 --to 20 --regroup none --max-result 20
  tallowick-cli --type divide --from 1 --to 81 --division remainder --unique

记录命令（--records 文件 可以写在命令名的前面或后面）：
  mark 卷号       批改这个卷号的练习纸，题号就是页面上印的题号：
    --wrong N,N...  做错的题，--blank N,N... 没做的题，
    --all-right     或者全对。再次批改时以前的批改保留为历史；输出得分
  sheets          列出记录的练习纸，最新的在前，用制表符分隔，第一行是
                  标题：卷号（code）、日期（made，ISO 8601，UTC）、学生、
                  班级、题型（0 到 11）、题数、对、错、未做（还没批改时
                  后三项为空）；加 --pupil 姓名 只列一个学生的，加
                  --class-name 班级 只列一个班级的
  pupils          列出学生（加 --class-name 班级 只列一个班级），或者
    --add 姓名      添加一个，--rename 旧名 新名 改名，
    --remove 姓名 --yes  删除一个学生和他的练习纸及批改
  review          错题重练卷：只有这个学生到期的错题，照原样出，每种题型一张
                  练习纸；输出到标准输出，写成 --pdf、--png 或 --docx，并像
                  别的练习纸一样记录；没有到期的题时什么都不写
  progress        一个学生（--pupil）或一个班级（--class-name）的学习情况：
                  按学生和题型列出批改过的练习纸数、题数、对、错、未做和
                  得分（%），用制表符分隔，第一行是标题；加 --csv 文件 则写
                  成绩单：每个学生的每份练习纸一行（学生、班级、日期、卷号、
                  题型、题数、对、错、未做、得分），带字节顺序标记的 UTF-8，
                  电子表格打开时姓名不会乱码；加 --pdf 文件 则写给家长的
                  报告，每个学生一页：时间、做过和批改过的练习纸数、每种题型
                  的正确率和它的条形图、到期该复习的错题
  practice        给 --pupil 姓名 在终端上做练习，设置和出练习纸一样（题型、
                  范围、题数、小数、条件、种子；错题比例和出练习纸一样）：
                  每道题印一行，在下一行输入答案，然后印“对”或“错”和
                  正确答案。商和余数、分解的两个数，写成两个数，中间空一格。
                  答错的题隔 2 到 4 题再出，直到答对为止。最后给出小结，
                  答过的题作为一份已批改的练习纸记录下来（第一次就答对
                  算对）。输入结束时提前停止，答过的题照样记录
卷号或学生不存在、题号不在练习纸上或给了两次：给出说明，状态 2，什么都
不改变。练习纸写好了但没有记录（记录文件已损坏、由更新版本建立或无法
写入）：状态 3，写好的页面保留。

小数点按系统区域设置（LC_ALL、LC_NUMERIC、LANG）书写，页脚的日期用它的长日期
格式（LC_ALL、LC_TIME、LANG）；在中文区域设置（LANGUAGE、LC_ALL、LC_MESSAGES、
LANG）下这个帮助和各种提示是中文，否则是英文。范围或数量不对，或题目多于
100000 道，退出状态为 2；PDF、PNG 或 DOCX 无法写入，退出状态为 1。文件要么
完整写成，要么不写；不是普通文件的目标（管道、设备）直接写入。Ctrl-C、SIGTERM
和 SIGHUP 会在两页之间停止，删除暂存的内容，以 128 + 信号编号退出。
</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 给了两次</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a list of problem numbers such as 3,7,12</source>
        <translation>%1：&apos;%2&apos; 不是 3,7,12 这样的题号列表</translation>
    </message>
    <message>
        <source>%1: the sheet has no problem %2 (its problems are 1 to %3)</source>
        <translation>%1：练习纸上没有第 %2 题（题号是 1 到 %3）</translation>
    </message>
    <message>
        <source>problem %1 is given twice</source>
        <translation>第 %1 题给了两次</translation>
    </message>
    <message>
        <source>mark needs the code of the sheet</source>
        <translation>mark 要给出练习纸的卷号</translation>
    </message>
    <message>
        <source>mark needs either --wrong and --blank, or --all-right</source>
        <translation>mark 要用 --wrong 和 --blank，或者 --all-right</translation>
    </message>
    <message>
        <source>progress needs --pupil or --class-name</source>
        <translation>progress 需要 --pupil 或 --class-name</translation>
    </message>
    <message>
        <source>pupils takes one of --add, --rename and --remove</source>
        <translation>pupils 只能用 --add、--rename 和 --remove 中的一个</translation>
    </message>
    <message>
        <source>--yes goes with --remove</source>
        <translation>--yes 要和 --remove 一起用</translation>
    </message>
    <message>
        <source>--remove also removes the pupil&apos;s sheets and marks: add --yes to go on</source>
        <translation>--remove 会同时删除这个学生的练习纸和批改记录：加上 --yes 才会执行</translation>
    </message>
    <message>
        <source>%1: %2 / %3 right, %4 wrong, %5 blank</source>
        <translation>%1：得分 %2 / %3，错 %4 道，未做 %5 道</translation>
    </message>
    <message>
        <source>written, but not recorded: %1</source>
        <translation>已写好，但没有记录：%1</translation>
    </message>
    <message>
        <source>%1 has no facts due for review</source>
        <translation>%1 没有到期要重练的错题</translation>
    </message>
    <message>
        <source>review needs --pupil</source>
        <translation>review 需要 --pupil</translation>
    </message>
    <message>
        <source>there is no class &apos;%1&apos;</source>
        <translation>没有班级“%1”</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>pupil</source>
        <translation>学生</translation>
    </message>
    <message>
        <source>class</source>
        <translation>班级</translation>
    </message>
    <message>
        <source>date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>code</source>
        <translation>卷号</translation>
    </message>
    <message>
        <source>kind</source>
        <translation>题型</translation>
    </message>
    <message>
        <source>count</source>
        <translation>题数</translation>
    </message>
    <message>
        <source>type two whole numbers from 0 up that make it, with a space between</source>
        <translation>请输入加起来等于它的两个整数（0 或更大），中间空一格</translation>
    </message>
    <message>
        <source>type the quotient and the remainder with a space between (the quotient alone when none is left)</source>
        <translation>请输入商和余数，中间空一格（没有余数时只输入商）</translation>
    </message>
    <message>
        <source>type a number</source>
        <translation>请输入一个数</translation>
    </message>
    <message>
        <source>right</source>
        <translation>对</translation>
    </message>
    <message>
        <source>wrong, the answer is %1</source>
        <translation>错，正确答案是 %1</translation>
    </message>
    <message>
        <source>Right the first time: %1 of %2</source>
        <translation>第一次就答对：%1 / %2 题</translation>
    </message>
    <message>
        <source>Right later: %1</source>
        <translation>改正后答对：%1 题</translation>
    </message>
    <message>
        <source>Not answered: %1</source>
        <translation>没有答：%1 题</translation>
    </message>
    <message>
        <source>To practise:</source>
        <translation>还要多练的题：</translation>
    </message>
    <message>
        <source>Nothing answered, nothing recorded.</source>
        <translation>一道题也没有答，没有记录。</translation>
    </message>
    <message>
        <source>Recorded for %1 as sheet %2</source>
        <translation>已记入%1的档案，卷号 %2</translation>
    </message>
    <message>
        <source>wrong</source>
        <translation>错</translation>
    </message>
    <message>
        <source>blank</source>
        <translation>未做</translation>
    </message>
    <message>
        <source>score (%)</source>
        <translation>得分（%）</translation>
    </message>
</context>
<context>
    <name>records</name>
    <message>
        <source>made by a newer Tallowick (schema %1; this one knows up to %2); it is left as it is</source>
        <translation>由更新版本的 Tallowick 建立（格式版本 %1，这个版本只认识到 %2），没有改动它</translation>
    </message>
    <message>
        <source>cannot make the folder of the records file %1</source>
        <translation>无法建立记录文件 %1 所在的文件夹</translation>
    </message>
    <message>
        <source>cannot make the records file %1: %2</source>
        <translation>无法建立记录文件 %1：%2</translation>
    </message>
    <message>
        <source>records file %1: %2</source>
        <translation>记录文件 %1：%2</translation>
    </message>
    <message>
        <source>damaged: %1</source>
        <translation>已损坏：%1</translation>
    </message>
    <message>
        <source>there is no records file %1</source>
        <translation>没有记录文件 %1</translation>
    </message>
    <message>
        <source>cannot rename the records file %1 to %2</source>
        <translation>无法把记录文件 %1 改名为 %2</translation>
    </message>
    <message>
        <source>there is no pupil &apos;%1&apos; in the class &apos;%2&apos;</source>
        <translation>班级“%2”里没有学生“%1”</translation>
    </message>
    <message>
        <source>there is no pupil &apos;%1&apos;</source>
        <translation>没有学生“%1”</translation>
    </message>
    <message>
        <source>there are pupils named &apos;%1&apos; in %2 classes: name the class</source>
        <translation>%2 个班级里都有叫“%1”的学生：请指定班级</translation>
    </message>
    <message>
        <source>a pupil&apos;s name cannot be empty</source>
        <translation>学生的姓名不能为空</translation>
    </message>
    <message>
        <source>there is already a pupil &apos;%1&apos; in the class &apos;%2&apos;</source>
        <translation>班级“%2”里已经有学生“%1”</translation>
    </message>
    <message>
        <source>no free sheet code found</source>
        <translation>找不到空闲的卷号</translation>
    </message>
    <message>
        <source>there is no sheet with the code &apos;%1&apos;</source>
        <translation>没有卷号为“%1”的练习纸</translation>
    </message>
    <message>
        <source>the code %1 is another sheet&apos;s</source>
        <translation>卷号 %1 已经是另一张练习纸的了</translation>
    </message>
    <message>
        <source>the sheet &apos;%1&apos; has %2 problems, not %3</source>
        <translation>练习纸“%1”有 %2 道题，不是 %3 道</translation>
    </message>
</context>
</TS>
