<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BackgroundImport</name>
    <message>
        <source>选择自己喜欢的图片~</source>
        <translation>Choose a picture you like</translation>
    </message>
    <message>
        <source>无法使用图片“%1”：
%2</source>
        <translation>Cannot use the picture “%1”:
%2</translation>
    </message>
    <message>
        <source>所有支持的图片|*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.webp;*.heic;*.heif;*.avif;*.ico;*.cur;*.pcx;*.marevisk|JPG图片|*.jpg|JPEG图片|*.jpeg|GIF图片|*.gif|BMP位图|*.bmp|PNG图片|*.png|WebP图片|*.webp|HEIC/AVIF图片|*.heic;*.heif;*.avif|举牌图工程|*.marevisk|所有文件|*</source>
        <extracomment>Pairs of a name and its patterns, separated by &apos;|&apos;; translate the names only.</extracomment>
        <translation>All supported pictures|*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.webp;*.heic;*.heif;*.avif;*.ico;*.cur;*.pcx;*.marevisk|JPG pictures|*.jpg|JPEG pictures|*.jpeg|GIF pictures|*.gif|BMP bitmaps|*.bmp|PNG pictures|*.png|WebP pictures|*.webp|HEIC/AVIF pictures|*.heic;*.heif;*.avif|Placard project|*.marevisk|All files|*</translation>
    </message>
    <message>
        <source>图片“%1”不完整：%2。
只显示了读出的部分。</source>
        <translation>The picture “%1” is incomplete: %2.
Only the part that was read is shown.</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>举牌图还没有保存为工程，要保存吗？</source>
        <translation>The placard has not been saved as a project. Save it?</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>不保存(&amp;N)</source>
        <translation>Do&amp;n&apos;t save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ColourPicker</name>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>White</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>青色</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>品红</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>橙色</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>紫色</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>棕色</source>
        <translation>Brown</translation>
    </message>
    <message>
        <source>深红</source>
        <translation>Dark red</translation>
    </message>
    <message>
        <source>深绿</source>
        <translation>Dark green</translation>
    </message>
    <message>
        <source>深蓝</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>其他颜色…</source>
        <translation>Other colour…</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Choose a colour</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>无法读取表格“%1”</source>
        <translation>Cannot read the table “%1”</translation>
    </message>
    <message>
        <source>表格第 %1 行的引号没有结束</source>
        <translation>A quote in line %1 of the table is never closed</translation>
    </message>
    <message>
        <source>表格中有未知的列“%1”</source>
        <translation>The table has an unknown column “%1”</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>无法使用图片“%1”：%2</source>
        <translation>Cannot use the picture “%1”: %2</translation>
    </message>
    <message>
        <source>无法写入“%1”：%2</source>
        <translation>Cannot write “%1”: %2</translation>
    </message>
    <message>
        <source>未知选项 %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>选项 %1 缺少值</source>
        <translation>option %1 needs a value</translation>
    </message>
    <message>
        <source>选项 %1 的值无效：“%2”</source>
        <translation>option %1: invalid value “%2”</translation>
    </message>
    <message>
        <source>选项 %1 的标题编号必须是 1 到 5：“%2”</source>
        <translation>option %1: the title number must be 1 to 5: “%2”</translation>
    </message>
    <message>
        <source>缺少选项 %1</source>
        <translation>missing option %1</translation>
    </message>
    <message>
        <source>选项 %1：无法从“%2”的扩展名判断格式（可用 .png、.jpg、.jpeg、.bmp）</source>
        <translation>option %1: cannot tell the format from the extension of “%2” (use .png, .jpg, .jpeg or .bmp)</translation>
    </message>
    <message>
        <source>选项 %1 不能与这些选项同时使用</source>
        <translation>option %1 cannot be used with the other options given</translation>
    </message>
    <message>
        <source>多余的参数“%1”</source>
        <translation>unexpected argument “%1”</translation>
    </message>
    <message>
        <source>无法创建文件夹“%1”：%2</source>
        <translation>Cannot create the folder “%1”: %2</translation>
    </message>
    <message>
        <source>无法打开工程“%1”：%2</source>
        <translation>Cannot open the project “%1”: %2</translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>Between the items of a list of names.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>%1；颜色可以是 #RRGGBB，或调色板中的颜色名：%2</source>
        <translation>%1; a colour is #RRGGBB or a colour name of the palette: %2</translation>
    </message>
    <message>
        <source>%1；效果可以是 outline、shadow、emboss 或 none</source>
        <translation>%1; an effect is outline, shadow, emboss or none</translation>
    </message>
    <message>
        <source>%1；尺寸可以是 placard、full 或 宽x高（每边 1 到 16384 像素，如 1200x1600）</source>
        <translation>%1; a size is placard, full or WxH (1 to 16384 pixels a side, such as 1200x1600)</translation>
    </message>
    <message>
        <source>选项 %1：没有安装字体“%2”</source>
        <translation>option %1: the font “%2” is not installed</translation>
    </message>
    <message>
        <source>选项 %1：没有安装字体“%2”；最接近的已安装字体：%3</source>
        <translation>option %1: the font “%2” is not installed; the closest installed fonts: %3</translation>
    </message>
    <message>
        <source>图片上找不到纸，第 %1 个标题无法贴在纸上；用 --sheet X1,Y1,…,X4,Y4 给出纸的四个角</source>
        <translation>the picture has no sheet to lay title %1 on; give its four corners with --sheet X1,Y1,...,X4,Y4</translation>
    </message>
    <message>
        <source>内部错误：%1</source>
        <translation>internal error: %1</translation>
    </message>
    <message>
        <source>%1；位置写作 N=X,Y，X 和 Y 是 %2 到 %3 之间的整数</source>
        <translation>%1; a place is written N=X,Y, X and Y whole numbers from %2 to %3</translation>
    </message>
    <message>
        <source>%1；纸面写作八个数 x1,y1,…,x4,y4，每个在 %2 到 %3 之间</source>
        <translation>%1; a sheet is written as eight numbers x1,y1,…,x4,y4, each from %2 to %3</translation>
    </message>
    <message>
        <source>%1；数量可以是 1 到 %2</source>
        <translation>%1; the number can be 1 to %2</translation>
    </message>
    <message>
        <source>%1；质量可以是 1 到 100</source>
        <translation>%1; the quality can be 1 to 100</translation>
    </message>
    <message>
        <source>输出文件“%1”已由第 %2 行制作，这一行不再制作</source>
        <translation>the output file “%1” is made by line %2; this line is not made</translation>
    </message>
    <message>
        <source>第 %1 行，%2 列：%3</source>
        <translation>line %1, column %2: %3</translation>
    </message>
    <message>
        <source>无法制作“%1”：内存不足（允许 %2）</source>
        <translation>cannot make “%1”: out of memory (%2 allowed)</translation>
    </message>
    <message>
        <source>%1；内存上限写作字节数，或带 K、M、G、T 的数（如 512M、2G），至少 %2</source>
        <translation>%1; a memory limit is a number of bytes, or a number with K, M, G or T (such as 512M or 2G), at least %2</translation>
    </message>
    <message>
        <source>内存不足（允许 %1）</source>
        <translation>out of memory (%1 allowed)</translation>
    </message>
    <message>
        <source>无法制作“%1”：%2</source>
        <translation>cannot make “%1”: %2</translation>
    </message>
    <message>
        <source>图片“%1”不完整：%2（加上 --accept-damaged 可使用读出的部分）</source>
        <translation>the picture “%1” is incomplete: %2 (add --accept-damaged to use the part that was read)</translation>
    </message>
    <message>
        <source>（未安装）</source>
        <translation>(not installed)</translation>
    </message>
    <message>
        <source>环境变量 %1 的值无效：“%2”</source>
        <translation>the environment variable %1 has a wrong value: “%2”</translation>
    </message>
    <message>
        <source>完成：%1 张已制作，%2 张已有而跳过，%3 张失败
</source>
        <translation>Done: %1 made, %2 skipped (already there), %3 failed
</translation>
    </message>
    <message>
        <source>%1；分片写作 K/N：共 N 片中的第 K 片，1 ≤ K ≤ N ≤ %2</source>
        <translation>%1; a shard is K/N: shard K of N, 1 ≤ K ≤ N ≤ %2</translation>
    </message>
    <message>
        <source>%1；分片数可以是 1 到 %2</source>
        <translation>%1; the number of shards can be 1 to %2</translation>
    </message>
    <message>
        <source>用法：marevisk [文件]          打开窗口；文件是工程（.marevisk）或图片时从它开始
      marevisk render [选项] -o 输出文件
      marevisk render --batch 表格.csv [选项] --out-dir 文件夹
      marevisk --help | --version [--verbose]

render 不打开窗口，按给定的标题、字体、颜色和背景图片制作举牌图。
“marevisk render --help” 列出它的选项。

窗口里的按键和鼠标：
  Ctrl+Z 撤销，Ctrl+Shift+Z 或 Ctrl+Y 重做
  Ctrl+S 保存工程，Ctrl+O 打开图片或工程，Ctrl+Shift+S 保存高清图片，
  Ctrl+Shift+C 复制高清图片，Ctrl+V 粘贴图片作为背景，Esc 关闭窗口
  Ctrl+= 或 Ctrl++ 放大预览，Ctrl+- 缩小，Ctrl+0 适合窗口，Ctrl+1 实际像素，
  Ctrl+滚轮 以指针为中心缩放；滚轮、Shift+滚轮和鼠标中键拖动移动预览
  左键拖动标题移动它，右键在图片上拖动涂鸦，右键点标题打开标题菜单
  点中标题后：Tab 下一个标题，方向键移动 1 像素，Shift+方向键 10 像素，
  菜单键或 Shift+F10 打开标题菜单
标题菜单：贴在纸上、文字效果（无、描边、阴影、浮雕）、调整纸面…、放回原处、
  适应纸面、竖排、随纸面光影、隐藏标题
</source>
        <translation>Usage: marevisk [FILE]         opens the window; a project (.marevisk) or picture FILE is where it starts
       marevisk render [options] -o OUTPUT
       marevisk render --batch TABLE.csv [options] --out-dir FOLDER
       marevisk --help | --version [--verbose]

render makes a placard without opening the window, from the titles, fonts, colours and background picture given.
“marevisk render --help” lists its options.

Keys and mouse in the window:
  Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo
  Ctrl+S save the project, Ctrl+O open a picture or project, Ctrl+Shift+S save a full-quality picture,
  Ctrl+Shift+C copy the full-quality picture, Ctrl+V paste a picture as the background, Esc close the window
  Ctrl+= or Ctrl++ zoom the preview in, Ctrl+- out, Ctrl+0 fit the window, Ctrl+1 actual pixels,
  Ctrl+wheel zoom about the pointer; the wheel, Shift+wheel and dragging with the middle button move the preview
  drag a title with the left button, scribble on the picture with the right button, right-click a title for its menu
  with a title clicked: Tab the next title, arrow keys move it 1 pixel, Shift+arrows 10 pixels,
  the Menu key or Shift+F10 open the title menu
The title menu: Put on the Sheet, Text Effect (None, Outline, Shadow, Emboss), Adjust Sheet…, Back to Its Place,
  Fit the sheet, Vertical, Follow the sheet&apos;s light, Hide title
</translation>
    </message>
    <message>
        <source>用法：marevisk render [选项] -o 输出文件
      marevisk render --project 工程.marevisk [选项] -o 输出文件
      marevisk render --batch 表格.csv [选项] --out-dir 文件夹

  -o 文件               输出文件；格式由扩展名决定（.png、.jpg/.jpeg、.bmp），
                        “-” 把 PNG 写到标准输出
  --project 文件        从窗口保存的工程（.marevisk）开始：其他选项只改变
                        它们给出的部分，其余保持工程中的样子
  --background 文件     背景图片（程序能读的任何图片；默认为工程中的图片，
                        没有工程时为自带照片）
  --title N=文字        第 N 个标题（1 到 5）的文字；未给出的标题不画
                        （有工程时保持工程中的）
  --colour N=颜色       #RRGGBB，或调色板中的颜色名：black、white、red、green、
                        blue、yellow、cyan、magenta、orange、purple、pink、brown、
                        darkred、darkgreen、darkblue、grey，或它们的中文名（红色……）
  --font N=&quot;字体,字号[,bold][,italic][,underline][,strikeout]&quot;
                        字体须已安装；没有安装时列出最接近的已安装字体
  --at N=X,Y            标题左上角在画板上的位置（像素，-1000000 到 1000000；
                        默认为窗口中的位置）
  --on-sheet N[=0]      把第 N 个标题贴在纸上（=0：从纸上取下）；贴在纸上的标题
                        适应纸面：与其他贴在纸上的标题一起放到最大并排在纸上；
                        图片上找不到纸时须用 --sheet 给出，否则无法制作
  --no-fit N            第 N 个标题在纸上保持自己的字号和位置
  --vertical N[=0]      第 N 个标题竖排：自上而下成列，列从右到左
  --flat-ink N          第 N 个标题在纸上用平涂的颜色，不随纸面光影，
                        也不让拿纸的手指挡在字的前面
  --effect N=效果       outline、shadow、emboss 或 none（默认）
  --sheet X1,Y1,…,X4,Y4 纸面的四个角（左上、右上、右下、左下；默认自动寻找）
  --size 尺寸           placard（222×389）、full（图片原有清晰度，默认）或 宽x高
                        （每边 1 到 16384 像素，如 1200x1600）
  --quality Q           JPEG 质量，1 到 100（默认 92）
  --memory-limit 大小   一张图的工作一次最多取用的内存，如 512M、2G（默认为
                        物理内存、容器的限制和地址空间的限制中最小者的一半）
  --accept-damaged      背景图片不完整（文件被截断或有些行损坏）时照样使用读出的部分；
                        默认这张图制作失败

批量：
  --batch 表格.csv      每行一张图；第一行是列名：out、title1…title5，
                        以及 colour2、font1、at3、on-sheet1、fit1、vertical2、
                        flat-ink1、effect4、background、
                        project……；命令行上的选项是每一行的默认值，
                        project 列让这一行从该工程开始
  --out-dir 文件夹      输出文件所在的文件夹
                        没有 --overwrite 时，输出文件已存在的行跳过不做：中断的批量
                        再运行一次即补完其余的行，并清理被强行中止时留下的临时文件
  --shard K/N           只做 N 片中的第 K 片：行号 r 满足 (r−1) mod N = K−1 的行；
                        N 片合起来正好是整个表格。没有此选项时依次看环境变量
                        MAREVISK_SHARD（K/N）、Slurm 任务数组的 SLURM_ARRAY_TASK_*，
                        以及 Kubernetes 的 JOB_COMPLETION_INDEX（需加 --shard-count N）
  --shard-count N       与 JOB_COMPLETION_INDEX 一起使用的分片数
  --manifest 文件       每行写一个 JSON：row、output、status（made、skipped、
                        failed）、reason、bytes、sha256
  --overwrite           替换已有的文件（默认不替换）
  --jobs N              同时渲染的数量，1 到 64（默认每个处理器核心一个）
  标准错误输出是终端时显示进度和完成的数量；否则只写出错误，每个一行

退出状态：0 成功；1 有图片未能制作（图片或工程无法读取、文件无法写入、
要贴在纸上的标题找不到纸；批量中其余各行照常制作）；2 命令行有误（未知选项、
无效的值、没有安装的字体），这时不写出任何文件。
</source>
        <translation>Usage: marevisk render [options] -o OUTPUT
       marevisk render --project PROJECT.marevisk [options] -o OUTPUT
       marevisk render --batch TABLE.csv [options] --out-dir FOLDER

  -o FILE               the output; its extension gives the format (.png, .jpg/.jpeg, .bmp);
                        &quot;-&quot; writes PNG to standard output
  --project FILE        start from a project saved by the window (.marevisk): the other options
                        change only what they name, the rest stays as the project has it
  --background FILE     the background picture (any kind the program reads; default: the
                        project&apos;s picture, or without a project the base photograph)
  --title N=TEXT        the text of title N (1 to 5); titles not given draw nothing
                        (with a project, they stay as it has them)
  --colour N=COLOUR     #RRGGBB, or a colour name of the palette: black, white, red, green,
                        blue, yellow, cyan, magenta, orange, purple, pink, brown, darkred,
                        darkgreen, darkblue, grey, or their Chinese names (红色, ...)
  --font N=&quot;FACE,SIZE[,bold][,italic][,underline][,strikeout]&quot;
                        the face must be installed; if it is not, the closest installed faces
                        are named
  --at N=X,Y            the title&apos;s top-left corner on the canvas (pixels, -1000000 to 1000000;
                        default: its place in the window)
  --on-sheet N[=0]      lay title N on the held sheet (=0: take it off the sheet); titles on the
                        sheet fit it: together they take the largest size and stack on the sheet;
                        when no sheet is found in the picture, give one with --sheet, or the
                        placard cannot be made
  --no-fit N            title N keeps its own size and place on the sheet
  --vertical N[=0]      write title N in columns: top to bottom, columns right to left
  --flat-ink N          draw title N on the sheet in flat colour, not in the sheet&apos;s light,
                        and not under the fingers holding the sheet
  --effect N=EFFECT     outline, shadow, emboss or none (the default)
  --sheet X1,Y1,...,X4,Y4  the sheet&apos;s corners (top-left, top-right, bottom-right, bottom-left;
                        default: found automatically)
  --size SIZE           placard (222×389), full (the picture&apos;s own resolution, the default) or WxH
                        (1 to 16384 pixels a side, such as 1200x1600)
  --quality Q           JPEG quality, 1 to 100 (default 92)
  --memory-limit SIZE   the most memory one block of a render may take, such as
                        512M or 2G (default: half the smallest of the machine&apos;s
                        memory, its container&apos;s limit and its address-space limit)
  --accept-damaged      use a background picture with rows missing (a file cut
                        short, rows that do not decode) as far as it was read;
                        by default that placard fails

Batches:
  --batch TABLE.csv     one placard per row; the first row names the columns: out, title1...title5,
                        and colour2, font1, at3, on-sheet1, fit1, vertical2,
                        flat-ink1, effect4, background,
                        project, ...; options on the command line are the defaults of every row,
                        and a row&apos;s project column starts that row from that project
  --out-dir FOLDER      where the outputs go
                        without --overwrite, rows whose output is there already are
                        skipped: run a stopped batch again to finish the rest; it also
                        removes the temporary files a killed run left behind
  --shard K/N           make only shard K of N: the rows r with (r-1) mod N = K-1;
                        the N shards together make the whole table. Without it:
                        MAREVISK_SHARD (K/N), a Slurm job array&apos;s SLURM_ARRAY_TASK_*,
                        then Kubernetes&apos; JOB_COMPLETION_INDEX (with --shard-count N)
  --shard-count N       the number of shards, with JOB_COMPLETION_INDEX
  --manifest FILE       one JSON object a line: row, output, status (made, skipped,
                        failed), reason, bytes, sha256
  --overwrite           replace existing files (by default they are kept)
  --jobs N              placards made at once, 1 to 64 (default: one per processor core)
  Progress and the count at the end show when standard error is a terminal; otherwise only
  errors are written, one line each

Exit status: 0 done; 1 a placard could not be made (a picture or project that cannot be read, a
file that cannot be written, a title to lay on the sheet where no sheet is found; the other rows
of a batch are still made); 2 a wrong command line (an unknown option, an invalid value, a font
that is not installed), and then no file is written.
</translation>
    </message>
</context>
<context>
    <name>ErrorWords</name>
    <message>
        <source>文件是空的，或无法读取</source>
        <translation>The file is empty or cannot be read</translation>
    </message>
    <message>
        <source>这不是一个普通文件（可能是文件夹、设备或管道）</source>
        <translation>This is not a regular file (it may be a folder, a device or a pipe)</translation>
    </message>
    <message>
        <source>文件过大（最多 256 MB）</source>
        <translation>The file is too large (256 MB at most)</translation>
    </message>
    <message>
        <source>不是可识别的图片（支持 JPEG、PNG、GIF、BMP、WebP、HEIC、AVIF、图标、光标和 PCX）</source>
        <translation>Not a picture this program knows (JPEG, PNG, GIF, BMP, WebP, HEIC, AVIF, icons, cursors and PCX are supported)</translation>
    </message>
    <message>
        <source>这种图片的变体不受支持</source>
        <translation>This variant of the picture format is not supported</translation>
    </message>
    <message>
        <source>图片数据已损坏，无法解码</source>
        <translation>The picture data is damaged and cannot be decoded</translation>
    </message>
    <message>
        <source>图片文件不完整（数据被截断）</source>
        <translation>The picture file is incomplete (its data is cut off)</translation>
    </message>
    <message>
        <source>图片尺寸过大（每边最多 16384 像素）</source>
        <translation>The picture is too large (16384 pixels a side at most)</translation>
    </message>
    <message>
        <source>解码这张图片需要的内存过多</source>
        <translation>Decoding this picture would take too much memory</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>这不是举牌图工程文件（不是 zip 文件）</source>
        <translation>This is not a placard project (it is not a zip file)</translation>
    </message>
    <message>
        <source>工程文件已损坏或不完整</source>
        <translation>The project file is damaged or incomplete</translation>
    </message>
    <message>
        <source>这个 zip 文件不是举牌图工程</source>
        <translation>This zip file is not a placard project</translation>
    </message>
    <message>
        <source>工程文件里的条目过多</source>
        <translation>The project file has too many entries</translation>
    </message>
    <message>
        <source>工程文件里有不安全的条目名（含“..”或绝对路径）</source>
        <translation>The project file has an unsafe entry name (with “..” or an absolute path)</translation>
    </message>
    <message>
        <source>工程文件里的条目声明的大小过大</source>
        <translation>An entry of the project file declares too large a size</translation>
    </message>
    <message>
        <source>工程文件里的条目大小与声明的不符</source>
        <translation>An entry of the project file does not have the size it declares</translation>
    </message>
    <message>
        <source>工程文件里的条目已加密或使用了不支持的压缩方式</source>
        <translation>An entry of the project file is encrypted or compressed in an unsupported way</translation>
    </message>
    <message>
        <source>工程文件里没有 placard.json</source>
        <translation>The project file has no placard.json</translation>
    </message>
    <message>
        <source>工程文件里缺少背景图片</source>
        <translation>The project file lacks its background picture</translation>
    </message>
    <message>
        <source>placard.json 不是有效的 JSON</source>
        <translation>placard.json is not valid JSON</translation>
    </message>
    <message>
        <source>placard.json 过大</source>
        <translation>placard.json is too large</translation>
    </message>
    <message>
        <source>placard.json 不是举牌图</source>
        <translation>placard.json is not a placard</translation>
    </message>
    <message>
        <source>这个工程由更新版本的程序保存，请升级程序后再打开</source>
        <translation>This project was saved by a newer version of the program; update the program to open it</translation>
    </message>
    <message>
        <source>placard.json 缺少必需的字段</source>
        <translation>placard.json lacks a required field</translation>
    </message>
    <message>
        <source>placard.json 中有类型错误的字段</source>
        <translation>placard.json has a field of the wrong type</translation>
    </message>
    <message>
        <source>placard.json 中有超出范围的值</source>
        <translation>placard.json has a value out of range</translation>
    </message>
    <message>
        <source>工程里的涂鸦记录过多</source>
        <translation>The project has too long a drawing record</translation>
    </message>
    <message>
        <source>工程的背景图片无法使用：%1</source>
        <translation>The project&apos;s background picture cannot be used: %1</translation>
    </message>
    <message>
        <source>程序内部出错，工作没有完成</source>
        <translation>The program ran into an internal fault; the work was not done</translation>
    </message>
    <message>
        <source>%L1 MB</source>
        <translation>%L1 MB</translation>
    </message>
    <message>
        <source>%L1 GB</source>
        <translation>%L1 GB</translation>
    </message>
    <message>
        <source>需要 %1 内存，超过了允许的 %2</source>
        <translation>it needs %1 of memory, more than the %2 allowed</translation>
    </message>
    <message>
        <source>文件在图片读完之前就结束了，后面的行缺失</source>
        <translation>the file ends before the picture does; the rows after that are missing</translation>
    </message>
    <message>
        <source>有些行的数据已损坏，无法解码</source>
        <translation>the data of some rows is damaged and cannot be decoded</translation>
    </message>
</context>
<context>
    <name>FileDialogControl</name>
    <message>
        <source>图片文件(*.jpg)|*.jpg</source>
        <translation>Picture files (*.jpg)|*.jpg</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>字号必须在 %1 到 %2 磅之间。</source>
        <translation>The size must be between %1 and %2 points.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>预览区：</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>自定义标题1</source>
        <translation>Custom title 1</translation>
    </message>
    <message>
        <source>自定义标题2</source>
        <translation>Custom title 2</translation>
    </message>
    <message>
        <source>自定义标题3</source>
        <translation>Custom title 3</translation>
    </message>
    <message>
        <source>自定义标题4</source>
        <translation>Custom title 4</translation>
    </message>
    <message>
        <source>自定义标题5</source>
        <translation>Custom title 5</translation>
    </message>
    <message>
        <source>DIY区</source>
        <translation>Make it</translation>
    </message>
    <message>
        <source>自定义标题1：</source>
        <translation>Title 1:</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>自定义标题2：</source>
        <translation>Title 2:</translation>
    </message>
    <message>
        <source>自定义标题3：</source>
        <translation>Title 3:</translation>
    </message>
    <message>
        <source>增加一个自定义标题</source>
        <translation>Add one title</translation>
    </message>
    <message>
        <source>增加两个自定义标题</source>
        <translation>Add two titles</translation>
    </message>
    <message>
        <source>自定义标题4：</source>
        <translation>Title 4:</translation>
    </message>
    <message>
        <source>自定义 图片：</source>
        <translation>Picture:</translation>
    </message>
    <message>
        <source>点击选择本地的图片</source>
        <translation>Choose a picture…</translation>
    </message>
    <message>
        <source>自定义标题5：</source>
        <translation>Title 5:</translation>
    </message>
    <message>
        <source>测试功能</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>创建芯片字体到底图(测试)</source>
        <translation>Chip font on picture (test)</translation>
    </message>
    <message>
        <source>保存举牌图</source>
        <translation>Save placard</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>How to use</translation>
    </message>
    <message>
        <source>Marevisk v2  【Brennvik】提供 客服QQ：%1</source>
        <translation>Marevisk v2  by Brennvik  Support QQ: %1</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>信息：</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>PictureTransfer</name>
    <message>
        <source>剪贴板中的图片</source>
        <translation>the picture on the clipboard</translation>
    </message>
    <message>
        <source>拖放的图片</source>
        <translation>the dropped picture</translation>
    </message>
    <message>
        <source>正在复制举牌图……</source>
        <translation>Copying the placard…</translation>
    </message>
    <message>
        <source>无法复制举牌图：
%1</source>
        <translation>Cannot copy the placard:
%1</translation>
    </message>
</context>
<context>
    <name>ProgramApplication</name>
    <message>
        <source>内存不足，刚才的操作没有完成（允许 %1）。</source>
        <translation>Out of memory: what you just did was not completed (%1 allowed).</translation>
    </message>
</context>
<context>
    <name>ProjectFiles</name>
    <message>
        <source>无法打开工程“%1”：
%2</source>
        <translation>Cannot open the project “%1”:
%2</translation>
    </message>
    <message>
        <source>工程的画布大小（%1×%2）与预览区（%3×%4）不同</source>
        <translation>The project&apos;s canvas (%1×%2) differs from the preview (%3×%4)</translation>
    </message>
    <message>
        <source>“%1”已存在。
要替换它吗？</source>
        <translation>“%1” already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>保存举牌图工程</source>
        <translation>Save the placard project</translation>
    </message>
    <message>
        <source>正在保存“%1”……</source>
        <translation>Saving “%1”…</translation>
    </message>
    <message>
        <source>无法保存“%1”：
%2</source>
        <translation>Cannot save “%1”:
%2</translation>
    </message>
    <message>
        <source>举牌图的涂鸦记录或图片过大，无法保存为工程</source>
        <translation>The placard&apos;s drawing record or picture is too large to be saved as a project</translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <source>上次的举牌图没有正常关闭，要恢复吗？</source>
        <translation>The last placard was not closed normally. Restore it?</translation>
    </message>
    <message>
        <source>最后一次改动：%1</source>
        <translation>Last changed: %1</translation>
    </message>
    <message>
        <source>恢复(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>丢弃(&amp;D)</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>无法恢复上次的举牌图：
%1</source>
        <translation>Cannot restore the last placard:
%1</translation>
    </message>
    <message>
        <source>它的画布大小与预览区不同</source>
        <translation>Its canvas differs from the preview in size</translation>
    </message>
</context>
<context>
    <name>SavePlacard</name>
    <message>
        <source>保存举牌图</source>
        <translation>Save placard</translation>
    </message>
    <message>
        <source>“%1”已存在。
要替换它吗？</source>
        <translation>“%1” already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>无法保存“%1”：
%2</source>
        <translation>Cannot save “%1”:
%2</translation>
    </message>
    <message>
        <source>正在保存“%1”……</source>
        <translation>Saving “%1”…</translation>
    </message>
    <message>
        <source>举牌图 222×389|*.jpg|高清 PNG 图片|*.png|高清 JPEG 图片|*.jpg;*.jpeg|举牌图工程|*.marevisk</source>
        <extracomment>Pairs of a name and its patterns, separated by &apos;|&apos;; translate the names only.</extracomment>
        <translation>Placard 222×389|*.jpg|Full-quality PNG picture|*.png|Full-quality JPEG picture|*.jpg;*.jpeg|Placard project|*.marevisk</translation>
    </message>
</context>
<context>
    <name>TitleMenu</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>描边</source>
        <translation>Outline</translation>
    </message>
    <message>
        <source>阴影</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>浮雕</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>贴在纸上</source>
        <translation>Put on the Sheet</translation>
    </message>
    <message>
        <source>没有找到纸面：请先用“调整纸面…”设定</source>
        <translation>No sheet found: set one first with “Adjust Sheet…”</translation>
    </message>
    <message>
        <source>文字效果</source>
        <translation>Text Effect</translation>
    </message>
    <message>
        <source>调整纸面…</source>
        <translation>Adjust Sheet…</translation>
    </message>
    <message>
        <source>放回原处</source>
        <translation>Back to Its Place</translation>
    </message>
    <message>
        <source>适应纸面</source>
        <translation>Fit the sheet</translation>
    </message>
    <message>
        <source>与其他适应纸面的标题一起放到纸面能容下的最大字号；关闭后保持自己的字号和位置</source>
        <translation>Take the largest size the sheet holds, together with the other titles that fit it; off, the title keeps its own size and place</translation>
    </message>
    <message>
        <source>竖排</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>文字自上而下成列，列从右到左</source>
        <translation>Write the text in columns, top to bottom, the columns right to left</translation>
    </message>
    <message>
        <source>随纸面光影</source>
        <translation>Follow the sheet&apos;s light</translation>
    </message>
    <message>
        <source>字迹随纸面的明暗变化，拿纸的手指挡在字的前面；关闭后是平涂的颜色</source>
        <translation>The ink darkens where the paper is shaded and goes under the fingers holding the sheet; off, it is flat colour</translation>
    </message>
    <message>
        <source>隐藏标题</source>
        <translation>Hide title</translation>
    </message>
    <message>
        <source>在这个标题的输入框里输入文字即可再次显示</source>
        <translation>Typing in this title&apos;s box shows it again</translation>
    </message>
</context>
<context>
    <name>TitleViews</name>
    <message>
        <source>纸面放不下这个标题的全部文字：请缩短文字或减少纸上的标题</source>
        <translation>The sheet cannot hold all of this title: shorten the text or put fewer titles on the sheet</translation>
    </message>
</context>
<context>
    <name>UsageInstructions</name>
    <message>
        <source>使用说明：<byte value="xd"/>
<byte value="xd"/>
打开软件，输入自定义标题名称。<byte value="xd"/>
可以选择本地的图片作为背景。<byte value="xd"/>
每个标题输入后面都有颜色和字体选择框，可以更换颜色和字体<byte value="xd"/>
可以生成芯片字体，右键可以涂鸦，每个标签可以随意拖动。<byte value="xd"/>
点在标题的文字上才是点中标题，文字旁的空白处照常涂鸦。<byte value="xd"/>
右键点标题打开它的菜单，“隐藏标题”把它藏起来，在它的输入框里打字又会显示。<byte value="xd"/>
点中标题后：Tab 换到下一个标题，方向键移动 1 像素，Shift+方向键移动 10 像素，菜单键或 Shift+F10 打开它的菜单。<byte value="xd"/>
标题菜单：贴在纸上、文字效果（无、描边、阴影、浮雕）、调整纸面…、放回原处、适应纸面、竖排、随纸面光影、隐藏标题。<byte value="xd"/>
窗口可以拉大，预览跟着变大。Ctrl+滚轮、Ctrl+= 或 Ctrl++、Ctrl+- 缩放预览，Ctrl+0 适合窗口，Ctrl+1 实际像素；滚轮、Shift+滚轮和鼠标中键拖动移动预览。<byte value="xd"/>
Ctrl+Z 撤销，Ctrl+Shift+Z 或 Ctrl+Y 重做，Ctrl+S 保存工程，Ctrl+O 打开图片或工程，Ctrl+Shift+S 保存高清图片，Ctrl+Shift+C 复制高清图片，Ctrl+V 粘贴图片作为背景，Esc 关闭窗口。<byte value="xd"/>
做好图片，点击保存举牌图即可!<byte value="xd"/>
不会使用可以到群里提问，群号：</source>
        <translation>How to use:<byte value="xd"/>
<byte value="xd"/>
Start the program and type your titles.<byte value="xd"/>
You can choose a picture of your own as the background.<byte value="xd"/>
Next to each title&apos;s box are a colour and a font button to change its colour and font.<byte value="xd"/>
You can make chip font text, scribble with the right mouse button and drag each title anywhere.<byte value="xd"/>
A click on a title&apos;s letters takes the title; beside the letters you scribble as anywhere else.<byte value="xd"/>
Right-click a title to open its menu: “Hide title” hides it, typing in its box shows it again.<byte value="xd"/>
After clicking a title: Tab goes to the next title, the arrow keys move it 1 pixel, Shift+arrow keys 10 pixels, the Menu key or Shift+F10 opens its menu.<byte value="xd"/>
The title menu: Put on the Sheet, Text Effect (None, Outline, Shadow, Emboss), Adjust Sheet…, Back to Its Place, Fit the sheet, Vertical, Follow the sheet&apos;s light, Hide title.<byte value="xd"/>
The window can be made larger and the preview grows with it. Ctrl+wheel, Ctrl+= or Ctrl++, and Ctrl+- zoom the preview, Ctrl+0 fits it to the window, Ctrl+1 shows actual pixels; the wheel, Shift+wheel and dragging with the middle button move it.<byte value="xd"/>
Ctrl+Z undoes, Ctrl+Shift+Z or Ctrl+Y redoes, Ctrl+S saves the project, Ctrl+O opens a picture or project, Ctrl+Shift+S saves a full-quality picture, Ctrl+Shift+C copies it, Ctrl+V pastes a picture as the background, Esc closes the window.<byte value="xd"/>
Make your picture, then click Save placard!<byte value="xd"/>
If you need help, ask in our group, group number: </translation>
    </message>
</context>
<context>
    <name>WorkWithProgress</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在取消……</source>
        <translation>Cancelling…</translation>
    </message>
</context>
</TS>
