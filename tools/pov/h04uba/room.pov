// An eight-mat room of the grandfather's house at night, its shoji on the corridor
// side (+x), the corridor's glass doors beyond it letting in the moon.
// Settings (numbers, given with Declare=):
//   View  0 the boy's room from the corner by the door: the futon, the lamp by the pillow,
//           the tray with the water jug, the shoji faintly blue, the hole at its foot
//         1 close on the lowest pane of the shoji at floor level, the hole in it
//         2 the grandfather's room from its doorway: the far wall open on the night
//   Lit   the paper lamp's light, 0 (out) to 1
//   Moon  the moonlight on the shoji, 0 (behind clouds) to 1
//   Tipped 1 the water jug knocked over in a spill
//   Mound 1 the boy lies under the quilt, covered to the top of his head
//   Face  1 a face pressed to the outside of the shoji, an eye at the hole
//   Taken 1 the grandfather's room after: quilt thrown back, the lamp knocked over and
//         still alight, the shutter and the glass door open, a wet trail to them
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "house.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Lit) #declare Lit = 1; #end
#ifndef (Moon) #declare Moon = 1; #end
#ifndef (Tipped) #declare Tipped = 0; #end
#ifndef (Mound) #declare Mound = 0; #end
#ifndef (Face) #declare Face = 0; #end
#ifndef (Taken) #declare Taken = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 8 ambient_light 0 }

#declare RW = 3.64;      // the room, x from -RW/2 to RW/2, z from 0 to RW
#declare CH = 2.4;       // ceiling
#declare Lintel = 1.78;  // top of the shoji
#declare CorW = 0.95;    // the corridor outside the shoji
#declare SX = RW / 2;    // the shoji's plane
#declare PanelW = RW / 4;
#declare HolePanel = 3;  // the panel nearest the far corner
#declare PaneH = (Lintel - 0.035 - 0.07) / 8;
// the hole's centre on the paper (the panel by the far corner runs in the outer track)
#declare HoleAt = <SX + 0.033, 0.07 + PaneH * 0.5, HolePanel * PanelW + PanelW - 0.035 - (PanelW - 0.07) / 4 * 0.55>;

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<-1.3, 1.75, 0.15>, <0.35, 0.15, 2.45>, 58) #break
  #case (1) PortraitCam(HoleAt + <-0.17, 0.01, -0.006>, HoleAt + <0, -0.03, 0>, 40) #break
  #case (2) PortraitCam(<0.3, 1.45, 0.08>, <0, 0.55, RW>, 64) #break
#end

// ---------------------------------------------------------------- the room
union {
  TatamiFloor(-RW / 2, 0, RW / 2, RW, rgb <0.4, 0.36, 0.22>)
  // ceiling of dark boards, a beam across it
  box { <-RW / 2, CH, -1>, <RW / 2 + CorW, CH + 0.05, RW + 0.2> T_OldBoards(rgb <0.16, 0.11, 0.07>, 0.3, 2, 0) }
  // earth walls with posts at the corners and the lintel over the shoji
  difference {
    box { <-RW / 2 - 0.1, 0, -0.5>, <RW / 2 + CorW + 0.1, CH, RW + 0.1> }
    box { <-RW / 2, -1, -0.05>, <RW / 2, CH - 0.001, RW> }
    box { <RW / 2 - 0.01, -1, -0.05>, <RW / 2 + CorW, CH - 0.001, RW + 0.2> }  // the corridor
    box { <RW / 2 + CorW - 0.1, -1, -0.6>, <RW / 2 + CorW + 0.3, 1.8, RW + 0.2> }  // its glass doors
    #if (Taken)
      // the far wall of the grandfather's room: its glass door and shutter slid open
      box { <-0.95, -0.1, RW - 0.2>, <0.85, 1.8, RW + 0.3> }
    #end
    T_Plaster(rgb <0.38, 0.32, 0.24>)
  }
  box { <-RW / 2, 0, RW - 0.06>, <-RW / 2 + 0.12, CH, RW> T_OldBoards(PostWood, 1, 1, 0) }
  box { <SX - 0.06, Lintel, -0.5>, <SX + 0.06, Lintel + 0.06, RW> T_OldBoards(PostWood, 1, 2, 1) }
  box { <SX - 0.06, -0.01, -0.5>, <SX + 0.06, 0.012, RW> T_OldBoards(PostWood, 1, 2, 1) }
  box { <SX - 0.06, 0, RW - 0.12>, <SX + 0.06, CH, RW> T_OldBoards(PostWood, 1, 1, 0) }
  // the corridor floor, and its glass doors to the garden
  Boards(SX, -0.5, SX + CorW, RW + 0.2)
}
#if (Taken)
  // the opening: the shutter stacked back, the glass door slid across, the night beyond
  union {
    box { <0.85, 0, RW - 0.16>, <1.75, 1.8, RW - 0.1> T_OldBoards(rgb <0.12, 0.09, 0.06>, 0.2, 1, 0) }
    box { <0.8, 0, RW - 0.08>, <1.7, 1.8, RW - 0.05> texture { pigment { rgbf <0.9, 0.95, 1, 0.9> } finish { ambient 0 diffuse 0 specular 0.5 roughness 0.005 reflection 0.1 } } }
    box { <-0.95, 1.8, RW - 0.16>, <0.85, 1.88, RW> T_OldBoards(PostWood, 1, 0, 1) }
    box { <-0.95, -0.02, RW - 0.16>, <0.85, 0.02, RW> T_OldBoards(PostWood, 1, 0, 1) }
  }
  // outside: the garden in the dark, and the mountain's black outline against the sky
  box { <-30, -1, RW + 0.1>, <30, -0.35, 60> T_Earth(rgb <0.04, 0.04, 0.035>) }
  #declare Ridge = function(x) { 6 + 3.5 * exp(-pow((x + 2) / 9, 2)) + 1.2 * sin(x * 0.7) + 0.4 * sin(x * 3.1) }
  height_field {
    function 400, 60 { Ridge(x * 60 - 30) / 12 }
    scale <60, 12, 1> translate <-30, -0.4, 30>
    texture { pigment { rgb 0.003 } finish { ambient 0 diffuse 0.2 } }
  }
  sky_sphere { pigment { gradient y colour_map { [0 rgb <0.012, 0.014, 0.02>] [0.15 rgb <0.02, 0.024, 0.034>] [1 rgb <0.004, 0.005, 0.008>] } } }
#end

// the shoji: four panels, the hole in the lowest pane of the one by the far corner
#for (K, 0, 3)
  #if (K = HolePanel & Taken = 0) #local Hole = 0.0105; #else #local Hole = 0; #end
  object { ShojiPanel(PanelW, Lintel, 4, 8, Hole, 0)
    rotate y * 90 translate <SX + (mod(K, 2) ? 0.02 : -0.02), 0, (K + 1) * PanelW> }
#end

// the corridor's glass doors: their frames throw a lattice of shadow on the shoji
#declare Outer = SX + CorW;
union {
  #for (Z, -0.5, RW + 0.2, 0.91)
    box { <Outer - 0.02, 0, Z - 0.02>, <Outer + 0.02, 1.8, Z + 0.02> }
  #end
  box { <Outer - 0.02, 0.62, -0.5>, <Outer + 0.02, 0.66, RW + 0.2> }
  box { <Outer - 0.02, 1.8, -0.5>, <Outer + 0.02, CH, RW + 0.2> }
  box { <Outer - 0.02, -0.3, -0.5>, <Outer + 0.02, 0, RW + 0.2> }
  T_OldBoards(rgb <0.2, 0.15, 0.1>, 1, 1, 0)
}

// ---------------------------------------------------------------- things in the room
#declare Pillow = <-0.15, 0, RW - 0.55>;
#if (View != 2)
  object { Futon(0, Mound, rgb <0.62, 0.6, 0.56>, rgb <0.3, 0.34, 0.42>) rotate y * 180 translate Pillow + z * 0.28 }
  object { PaperLamp(Lit, 0) translate <0.62, 0, RW - 0.32> }
  object { WaterJug(Tipped) rotate y * -10 translate <0.62, 0, RW - 0.8> }
  #declare LampAt = <0.62, 0.25, RW - 0.32>;
#else
  object { Futon(Taken, 0, rgb <0.6, 0.58, 0.54>, rgb <0.34, 0.3, 0.26>) rotate y * 180 translate <-0.1, 0, RW - 0.95> }
  #if (Taken)
    object { PaperLamp(Lit, 1) rotate y * 35 translate <-0.85, 0, 2.55> }
    #declare LampAt = <-0.75, 0.11, 2.55>;
    object { WetTrail(<0.05, 0.002, 1.6>, <0.05, 0.002, RW - 0.1>, 0.5, 88) }
    object { WetTrail(<0.05, 0.002, RW - 0.2>, <-0.1, -0.25, RW + 0.9>, 0.5, 89) }
  #else
    object { PaperLamp(Lit, 0) translate <-1.2, 0, RW - 0.5> }
    #declare LampAt = <-1.2, 0.25, RW - 0.5>;
  #end
#end
#if (Lit > 0)
  light_source { LampAt colour rgb <1.3, 0.82, 0.42> * Lit
    area_light x * 0.12, z * 0.12, 4, 4 adaptive 1 circular orient
    fade_distance 0.9 fade_power 2 }
#end

// ---------------------------------------------------------------- outside the shoji
#if (Face)
  // her sculpted face (the row's sculpt=ubahead), the wet of the eye catching the light
  #include "ubahead_mesh.inc"
  #declare OW_Close = 1;
  #declare OW_Glint = rgb <0.75, 0.85, 1> * 0.5;
  #declare OW_GlintAt = <0.026, 0.012, -0.076>;  // the paper's glow, just before her eye
  #include "oldwoman.inc"
  object { PressedFace() translate HoleAt }
  // the paper's glow, which lights what is close behind the hole a little
  light_source { HoleAt + <-0.12, 0.03, -0.02> colour rgb <0.05, 0.055, 0.07>
    spotlight point_at HoleAt + x * 0.03 radius 3 falloff 6 fade_distance 0.1 fade_power 2 }
#end

// ---------------------------------------------------------------- light
#if (Moon > 0)
  // the moon over the garden, low: through the corridor's glass onto the shoji
  light_source { <1, 0.42, -0.35> * 1000 colour rgb <0.32, 0.42, 0.62> * Moon * 3.2 parallel point_at 0
    area_light <0, 0, 12>, <0, 12, 0>, 4, 4 adaptive 1 orient circular }
#end
// what little comes back off the corridor's boards
Fill(<SX + 0.5, 0.6, RW / 2>, rgb <0.004, 0.005, 0.008> + <0.01, 0.013, 0.02> * Moon)
#if (Lit = 0 & Moon < 0.3)
  // the dark: only the faint grey-blue of the clouded sky
  Fill(<SX + 0.6, 1.2, RW / 2>, rgb <0.006, 0.007, 0.01>)
#end
