<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="school_tiles" tilewidth="16" tileheight="16" tilecount="42" columns="8">
 <image source="school_tiles.png" width="128" height="96"/>
 <tile id="0">
  <properties>
   <property name="name" value="plank floor"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="name" value="plank floor, knotted"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="name" value="stone tiles"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="name" value="red carpet"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="name" value="red carpet, top edge"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="name" value="flagstones"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="name" value="grass"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="name" value="blue rug"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="name" value="wall top"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="name" value="wall top, edge below"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="name" value="wall top, edge left"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="name" value="wall top, edge right"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="name" value="back wall, upper"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="name" value="back wall, lower"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="name" value="low wall (walk below it)"/>
   <property name="shape" type="int" value="5"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="name" value="corner (walk lower right)"/>
   <property name="shape" type="int" value="7"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="name" value="door, upper"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="name" value="door, lower"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="name" value="open doorway"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="name" value="doormat"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="name" value="window, upper"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="name" value="window, lower"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="name" value="stairs"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="name" value="trapdoor"/>
   <property name="shape" type="int" value="0"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="name" value="table, left"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="name" value="table, right"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="name" value="chair"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="name" value="bookshelf, upper"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="name" value="bookshelf, lower"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="name" value="crate"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="name" value="barrel"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="name" value="desk with lamp"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="name" value="potted plant"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="name" value="fern leaves (over the pot)"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="name" value="fern pot"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="name" value="flower bed"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="name" value="tree trunk"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="name" value="tree crown"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="name" value="bucket"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="name" value="broom rack"/>
   <property name="shape" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="40">
  <properties>
   <property name="name" value="hanging lamp"/>
  </properties>
 </tile>
 <tile id="41">
  <properties>
   <property name="name" value="cobweb"/>
  </properties>
 </tile>
</tileset>
