#version 330 core
// Unlit: vertex colour and "_Color" times "_MainTex", with fog. Set the material's blend to
// alpha for see-through surfaces.
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;

out vec2 v_UV;
out vec4 v_Color;
out float v_ViewDepth;

void main() {
    vec4 view = u_View * (u_Model * vec4(a_Position, 1.0));
    gl_Position = u_Projection * view;
    v_UV = a_UV;
    v_Color = a_Color;
    v_ViewDepth = view.z;
}
