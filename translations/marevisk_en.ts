<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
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
</TS>
