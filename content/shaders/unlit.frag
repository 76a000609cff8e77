#version 330 core
#pragma hideout tag RenderType Opaque
precision mediump float;
#include "common.glsl"

uniform vec4 _Color;
uniform sampler2D _MainTex;

in vec2 v_UV;
in vec4 v_Color;
in float v_ViewDepth;
out vec4 o_Color;

void main() {
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    o_Color = vec4(ApplyFog(c.rgb, v_ViewDepth), c.a);
}
