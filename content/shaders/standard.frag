#version 330 core
#pragma hideout tag RenderType Opaque
precision mediump float;
#include "common.glsl"

uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;

in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in float v_ViewDepth;
out vec4 o_Color;

void main() {
    vec4 base = _Color * v_Color * texture(_MainTex, v_UV);
    vec3 lit = base.rgb * SoftLight(v_Normal) + _EmissionColor.rgb;
    o_Color = vec4(ApplyFog(lit, v_ViewDepth), base.a);
}
