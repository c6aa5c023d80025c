<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BackgroundImport</name>
    <message>
        <source>JPG图片|*.jpg|JPEG图片|*.jpeg|GIF图片|*.gif|BMP位图|*.bmp|PNG图片|*.png|WebP图片|*.webp|HEIC/AVIF图片|*.heic;*.heif;*.avif|所有支持的图片|*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.webp;*.heic;*.heif;*.avif;*.ico;*.cur;*.pcx|所有文件|*</source>
        <extracomment>Pairs of a name and its patterns, separated by &apos;|&apos;; translate the names only.</extracomment>
        <translation>JPG pictures|*.jpg|JPEG pictures|*.jpeg|GIF pictures|*.gif|BMP bitmaps|*.bmp|PNG pictures|*.png|WebP pictures|*.webp|HEIC/AVIF pictures|*.heic;*.heif;*.avif|All supported pictures|*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.webp;*.heic;*.heif;*.avif;*.ico;*.cur;*.pcx|All files|*</translation>
    </message>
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
做好图片，点击保存举牌图即可!<byte value="xd"/>
不会使用可以到群里提问，群号：</source>
        <translation>How to use:<byte value="xd"/>
<byte value="xd"/>
Start the program and type your titles.<byte value="xd"/>
You can choose a picture of your own as the background.<byte value="xd"/>
Next to each title&apos;s box are a colour and a font button to change its colour and font.<byte value="xd"/>
You can make chip font text, scribble with the right mouse button and drag each title anywhere.<byte value="xd"/>
Make your picture, then click Save placard!<byte value="xd"/>
If you need help, ask in our group, group number: </translation>
    </message>
</context>
</TS>
