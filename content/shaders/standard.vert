#version 330 core
// Lit surface: vertex colour and "_Color" times "_MainTex", soft directional light, ambient, fog.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec4 _MainTex_ST;  // tiling (xy) and offset (zw); unset = no tiling

out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out float v_ViewDepth;

void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    vec4 view = u_View * world;
    gl_Position = u_Projection * view;
    v_Normal = transpose(inverse(mat3(u_Model))) * a_Normal;
    vec2 tiling = _MainTex_ST.xy == vec2(0.0) ? vec2(1.0) : _MainTex_ST.xy;
    v_UV = a_UV * tiling + _MainTex_ST.zw;
    v_Color = a_Color;
    v_ViewDepth = view.z;
}
